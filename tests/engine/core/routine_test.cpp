/*
 * Tests routines as components use them: started through StartRoutine, resumed by the world's
 * frame loop, and ended by completion, a stop, an exception or the loss of their node. Runner's
 * routines append a word and often the frame number to the same journal as its Update and
 * LateUpdate, so one list shows both the frame and the place within it. Next-frame and timed waits
 * resume between Update and LateUpdate, end-of-frame waits after LateUpdate.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "tests/engine/core/recorder.h"
#include "tests/support/test_world.h"

using namespace Engine;
using Test::Journal;

namespace {

// Runs routines written as member functions, as game code does, and journals their steps
// next to the frame's hooks.
class Runner : public Component {
  public:
    explicit Runner(Journal& j) : j_(j) {}
    void Update() override { j_.push_back("Update"); }
    void LateUpdate() override { j_.push_back("LateUpdate"); }

    // Suspends before each entry, so nothing is journaled in the StartRoutine call itself. The
    // number is the frame it resumed in: "f2" means frame 2.
    Routine Frames(int n, std::string label) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            j_.push_back(label + std::to_string(Time::frameCount()));
        }
    }
    Routine AtEndOfFrame(int times = 1) {
        for (int i = 0; i < times; ++i) {
            co_await EndOfFrame();
            j_.push_back("end" + std::to_string(Time::frameCount()));
        }
    }
    Routine Scaled(double s) {
        co_await Seconds(s);
        j_.push_back("scaled" + std::to_string(Time::frameCount()));
    }
    Routine Real(double s) {
        co_await RealSeconds(s);
        j_.push_back("real" + std::to_string(Time::frameCount()));
    }
    Routine WaitFlag() {
        // The condition is polled and reads the member through this, so the runner has to outlive
        // the wait.
        co_await Until([this] { return flag; });
        j_.push_back("flag" + std::to_string(Time::frameCount()));
    }
    Routine Outer() {
        j_.push_back("outer-begin");
        co_await Frames(2, "inner");
        j_.push_back("outer-end" + std::to_string(Time::frameCount()));
    }
    // Each level waits for the one below to finish before taking its own frame, so depth 0 reports
    // first. Deep(3) reports deep0 in frame 1 and deep3 in frame 4.
    Routine Deep(int depth) {
        if (depth > 0) co_await Deep(depth - 1);
        co_await NextFrame();
        j_.push_back("deep" + std::to_string(depth));
    }
    Routine StopsItself() {
        co_await NextFrame();
        j_.push_back("before-stop");
        // Stopping from inside does not cut the body off in mid-statement. It runs on to the next
        // co_await and is not resumed from there.
        StopAllRoutines();
        co_await NextFrame();
        j_.push_back("after-stop");
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine broke");
    }
    Routine OuterOfThrowing() {
        // The exception comes out of this co_await, and as nothing here catches it, the line after
        // is not reached.
        co_await Throws();
        j_.push_back("outer-after-throw");
    }
    Routine AwaitHandle(RoutineHandle h) {
        co_await h;
        j_.push_back("handle-done" + std::to_string(Time::frameCount()));
    }

    bool flag = false;

  private:
    Journal& j_;
};

// The journal comes first so that it is destroyed last, after the world whose components refer to
// it. Frames last 0.25 s, a value that floats hold exactly, so four of them add up to exactly 1 s.
struct Fixture {
    Journal j;
    ::Test::TestWorld tw{0.25f};
    Node* node = tw.world().CreateNode("N");
    Runner* r = node->AddComponent<Runner>(j);
};

TEST(Routines, RunAtOnceThenResumeAfterUpdateEachFrame) {
    Fixture f;
    // Uses up frame 1 first, so that a routine started between frames is seen to resume in frame
    // 2.
    f.tw.Step();
    f.r->StartRoutine(f.r->Frames(2, "f"));
    f.tw.Step(3);
    // Each resumption falls between Update and LateUpdate. The routine ends in frame 3, so the
    // last frame has only the two hooks.
    EXPECT_EQ(f.j, (Journal{"Update", "LateUpdate", "Update", "f2", "LateUpdate", "Update", "f3",
                            "LateUpdate", "Update", "LateUpdate"}));
}

TEST(Routines, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    Fixture f;
    f.r->StartRoutine(f.r->AtEndOfFrame(3));
    f.tw.Step(3);
    // The first wait ends in frame 1 itself. Each later one begins after LateUpdate, in the
    // end-of-frame pass, and so lasts until the end of the next frame.
    EXPECT_EQ(f.j, (Journal{"Update", "LateUpdate", "end1", "Update", "LateUpdate", "end2",
                            "Update", "LateUpdate", "end3"}));
}

TEST(Routines, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
    Fixture f;
    f.r->StartRoutine(f.r->Scaled(1.0));
    f.r->StartRoutine(f.r->Real(1.0));
    // Set after both waits began: the scaled clock stands still while the unscaled one goes on.
    Time::SetTimeScale(0);
    f.tw.Step(8);
    Journal waits;
    for (auto& e : f.j)
        if (e.rfind("scaled", 0) == 0 || e.rfind("real", 0) == 0) waits.push_back(e);
    // Four frames of 0.25 s make the real second, hence frame 4. The scaled wait has made no
    // progress in eight frames.
    EXPECT_EQ(waits, Journal{"real4"});
    Time::SetTimeScale(2);
    f.tw.Step(2);
    waits.clear();
    for (auto& e : f.j)
        if (e.rfind("scaled", 0) == 0) waits.push_back(e);
    // At scale 2 a frame adds 0.5 s, so frames 9 and 10 complete the scaled second.
    EXPECT_EQ(waits, Journal{"scaled10"});
}

TEST(Routines, UntilIsCheckedFromTheNextFrame) {
    Fixture f;
    // The flag is already true when the routine starts, yet nothing is journaled, so starting does
    // not test the condition.
    f.r->flag = true;
    f.r->StartRoutine(f.r->WaitFlag());
    EXPECT_TRUE(f.j.empty());
    // Cleared before the first frame, so the checks in frames 1 and 2 fail and the wait lasts
    // until frame 3.
    f.r->flag = false;
    f.tw.Step(2);
    f.r->flag = true;
    f.tw.Step();
    // The hook is still the last entry, so the routine resumed ahead of LateUpdate.
    EXPECT_EQ(f.j.back(), "LateUpdate");
    EXPECT_NE(std::find(f.j.begin(), f.j.end(), "flag3"), f.j.end());
}

TEST(Routines, AwaitingARoutineRunsItToItsEnd) {
    Fixture f;
    f.r->StartRoutine(f.r->Outer());
    EXPECT_EQ(f.j, Journal{"outer-begin"});
    f.tw.Step(3);
    Journal steps;
    for (auto& e : f.j)
        if (e != "Update" && e != "LateUpdate") steps.push_back(e);
    // The outer routine goes on in the same frame its inner one ends, which is why both carry the
    // number 2.
    EXPECT_EQ(steps, (Journal{"outer-begin", "inner1", "inner2", "outer-end2"}));

    f.j.clear();
    f.r->StartRoutine(f.r->Deep(3));
    // Four levels take one frame each. The fifth frame shows that nothing further happens.
    f.tw.Step(5);
    steps.clear();
    for (auto& e : f.j)
        if (e != "Update" && e != "LateUpdate") steps.push_back(e);
    EXPECT_EQ(steps, (Journal{"deep0", "deep1", "deep2", "deep3"}));
    EXPECT_EQ(f.tw.world().activeRoutineCount(), 0u);
}

TEST(Routines, StopByHandleAllAndThemselves) {
    Fixture f;
    RoutineHandle a = f.r->StartRoutine(f.r->Frames(10, "a"));
    RoutineHandle b = f.r->StartRoutine(f.r->Frames(10, "b"));
    EXPECT_TRUE(f.tw.world().IsRunning(a));
    f.r->StopRoutine(a);
    // Stopping takes effect at once, without waiting for a frame.
    EXPECT_FALSE(f.tw.world().IsRunning(a));
    f.tw.Step();
    EXPECT_NE(std::find(f.j.begin(), f.j.end(), "b1"), f.j.end());
    EXPECT_EQ(std::find(f.j.begin(), f.j.end(), "a1"), f.j.end());
    f.r->StopAllRoutines();
    EXPECT_FALSE(f.tw.world().IsRunning(b));

    f.j.clear();
    f.r->StartRoutine(f.r->StopsItself());
    // The first frame reaches the stop, and the other two give the routine a chance to resume
    // wrongly.
    f.tw.Step(3);
    EXPECT_NE(std::find(f.j.begin(), f.j.end(), "before-stop"), f.j.end());
    EXPECT_EQ(std::find(f.j.begin(), f.j.end(), "after-stop"), f.j.end());
    EXPECT_EQ(f.tw.world().activeRoutineCount(), 0u);
}

TEST(Routines, StopWithTheirNodesDeactivationOrDestruction) {
    Fixture f;
    f.r->StartRoutine(f.r->Frames(10, "a"));
    f.r->SetEnabled(false);  // disabling a component leaves its routines running
    f.tw.Step();
    EXPECT_EQ(f.tw.world().activeRoutineCount(), 1u);
    f.node->SetActive(false);
    // Deactivating the node, unlike disabling the component, drops its routines immediately. The
    // checks that follow show that activation does not revive them.
    EXPECT_EQ(f.tw.world().activeRoutineCount(), 0u);
    f.node->SetActive(true);
    f.tw.Step();
    EXPECT_EQ(f.tw.world().activeRoutineCount(), 0u);

    f.r->StartRoutine(f.r->Outer());
    // Destruction waits for the end of the next frame, so the inner routine may take its first
    // step. The outer one would need a second frame to finish and does not get it.
    f.tw.world().Destroy(f.node);
    f.tw.Step(3);
    EXPECT_EQ(f.tw.world().activeRoutineCount(), 0u);
    for (auto& e : f.j) EXPECT_NE(e.rfind("outer-end", 0), 0u) << e;
}

TEST(Routines, CannotStartOnAnInactiveNode) {
    Fixture f;
    f.node->SetActive(false);
    // The handle returned for a refused start converts to false.
    EXPECT_FALSE(f.r->StartRoutine(f.r->Frames(1, "x")));
    EXPECT_TRUE(f.tw.log().Contains(LogLevel::Error, "couldn't be started"));
}

TEST(Routines, AnExceptionEndsTheWholeRoutineAndIsLogged) {
    Fixture f;
    f.r->StartRoutine(f.r->OuterOfThrowing());
    f.tw.Step(3);
    // The throw happens in the inner routine but ends the outer one too, and is logged under the
    // name of the node that owns them.
    EXPECT_TRUE(f.tw.log().Contains(LogLevel::Exception, "Routine failed on 'N': routine broke"));
    EXPECT_EQ(std::find(f.j.begin(), f.j.end(), "outer-after-throw"), f.j.end());
    EXPECT_EQ(f.tw.world().activeRoutineCount(), 0u);
}

TEST(Routines, AwaitingAHandleWaitsForThatRoutine) {
    Fixture f;
    // Two frame waits end this routine in frame 2, so its waiter reports "handle-done2".
    RoutineHandle h = f.r->StartRoutine(f.r->Frames(2, "w"));
    f.r->StartRoutine(f.r->AwaitHandle(h));
    RoutineHandle stopped = f.r->StartRoutine(f.r->Frames(9, "s"));
    f.r->StartRoutine(f.r->AwaitHandle(stopped));
    // Stopped before any frame has run, while another routine is already waiting on it.
    f.r->StopRoutine(stopped);
    f.tw.Step(4);
    Journal done;
    for (auto& e : f.j)
        if (e.rfind("handle-done", 0) == 0) done.push_back(e);
    // The stopped one releases its waiter at the next frame, the other in the frame it ends.
    EXPECT_EQ(done, (Journal{"handle-done1", "handle-done2"}));
}

TEST(Routines, ARoutineStartedByAnotherRoutineRunsAtOnce) {
    Fixture f;
    struct Chain : Component {
        Journal* j;
        Routine Parent() {
            co_await NextFrame();
            StartRoutine(Child());
            j->push_back("parent-after-start");
        }
        Routine Child() {
            j->push_back("child-first-step");
            co_await NextFrame();
            j->push_back("child-second-step");
        }
    };
    auto* c = f.node->AddComponent<Chain>();
    // The pointer has no initial value, so it must be set before a routine writes through it.
    c->j = &f.j;
    c->StartRoutine(c->Parent());
    f.tw.Step(2);
    Journal steps;
    for (auto& e : f.j)
        if (e != "Update" && e != "LateUpdate") steps.push_back(e);
    // StartRoutine runs the child up to its first wait before returning, so the child's first
    // entry comes before the parent's next line. The child's second step belongs to the following
    // frame.
    EXPECT_EQ(steps, (Journal{"child-first-step", "parent-after-start", "child-second-step"}));
}

TEST(RoutineFrames, AFreedFrameIsTakenAgainBySizeClassAndLargeOnesGoToTheHeap) {
    // 100 bytes round up to two 64-byte granules, 128 in all, and so do 90. That is why the freed
    // block can serve the second request.
    void* first = RoutineFrames::Allocate(100);
    RoutineFrames::Free(first, 100);
    void* again = RoutineFrames::Allocate(90);  // the same class of 64-byte granules
    EXPECT_EQ(again, first);
    void* other = RoutineFrames::Allocate(300);
    EXPECT_NE(other, again);
    // Whole frames are handed out: the class's full size is writable.
    std::memset(again, 0xab, 128);
    // 300 bytes round up to five granules, 5 x 64 = 320.
    std::memset(other, 0xcd, 320);
    void* large = RoutineFrames::Allocate(64 * 1024);
    std::memset(large, 0, 64 * 1024);
    // Free is told the size as well as the address. The first block goes back as 90 although it
    // was once requested as 100, which names the same class.
    for (auto [frame, size] :
         {std::pair{again, 90}, std::pair{other, 300}, std::pair{large, 64 * 1024}})
        RoutineFrames::Free(frame, static_cast<std::size_t>(size));
}

}  // namespace
