/*
 * Plays sequences of tweens, waits and callbacks in a world with a fixed frame time, then checks
 * the node's position, the order of the callbacks and which tweens are still alive. A tween is
 * created on its own and then handed to a sequence, which places it on a timeline and drives it
 * from there. The later tests cover the hard cases: targets that die, callbacks that kill or
 * restart their own sequence, and tweens taken over while others are being played.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "tests/support/test_world.h"

using namespace Engine;

namespace {

// An eighth of a second is exact in binary, so adding up frames gives no rounding error. Eight
// steps are one second.
constexpr float kSequenceFrame = 0.125f;

struct SequenceTest : ::testing::Test {
    ::Test::TestWorld tw{kSequenceFrame};
    Node* node = tw.world().CreateNode("N");
    std::vector<std::string> events;
    // Returns a callback that records its label, so the order of events can be compared. It
    // captures the fixture, which must outlive the tween.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
    // Linear easing keeps the expected positions simple: a move from 0 to 1 over one second is at
    // 0.5 after four steps.
    Tween X(float to, float d) { return Tweens::LocalMoveX(node, to, d).SetEase(Ease::Linear); }
    Tween Y(float to, float d) { return Tweens::LocalMoveY(node, to, d).SetEase(Ease::Linear); }
    Tween Z(float to, float d) { return Tweens::LocalMoveZ(node, to, d).SetEase(Ease::Linear); }
    Vector3 p() const { return node->localPosition(); }
};

}  // namespace

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksInOrder) {
    Sequence s = Tweens::NewSequence();
    s.Append(X(1, 1))
        .Join(Y(1, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback(Note("end"))
        .Insert(0.25f, Z(1, 0.5f))
        .InsertCallback(0.5f, Note("middle"))
        .InsertCallback(0, Note("start"))
        .OnComplete(Note("complete"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    tw.Step(4);
    EXPECT_EQ(p(), Vector3(0.5f, 1, 0.5f));
    // Callbacks run by their time and not by when they were added: "start" was inserted after
    // "middle".
    EXPECT_EQ(events, (std::vector<std::string>{"start", "middle"}));
    tw.Step(4);
    EXPECT_EQ(p(), Vector3(1, 1, 1));
    EXPECT_EQ(events.size(), 2u);  // the interval is still running
    tw.Step(4);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "middle", "end", "complete"}));
    EXPECT_FALSE(s.IsActive());
    // The tweens taken into the sequence must be gone too, not just the sequence itself.
    EXPECT_EQ(TweenManager::Current().liveTweenCount(), 0u);
}

TEST_F(SequenceTest, EachStepStartsFromWhereThePreviousLeftIt) {
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(node, 2.0f, 1).SetEase(Ease::Linear))
        .Append(Tweens::Scale(node, 1.0f, 1).SetEase(Ease::Linear));
    tw.Step(12);
    // After 1.5 s the second step is halfway from 2 to 1. Had it read its start when it was built,
    // it would run from 1 to 1 and show 1 here.
    EXPECT_EQ(node->localScale(), Vector3(1.5f));
}

TEST_F(SequenceTest, PrependShiftsEverythingLater) {
    Sequence s = Tweens::NewSequence();
    // Each prepend pushes back what is already there. Y ends up at 0 to 0.5 s, the wait at 0.5 to
    // 1 and X at 1 to 1.5.
    s.Append(X(1, 0.5f)).PrependInterval(0.5f).Prepend(Y(1, 0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    tw.Step(4);
    EXPECT_EQ(p(), Vector3(0, 1, 0));
    tw.Step(6);
    EXPECT_EQ(p(), Vector3(0.5f, 1, 0));
}

TEST_F(SequenceTest, RestartLoopsRewindAndRunCallbacksEveryLoop) {
    int starts = 0, done = 0;
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.5f)
        .Append(X(1, 0.5f))
        .InsertCallback(0, [&] { ++starts; })
        .SetLoops(3)
        .OnComplete([&] { ++done; });
    tw.Step(7);
    // At 0.875 s the move has run for 0.375 of its 0.5 s.
    EXPECT_FLOAT_EQ(p().x, 0.75f);
    tw.Step(3);  // 1.25 s: the second loop's interval, the move rewound
    EXPECT_FLOAT_EQ(p().x, 0.0f);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(s.CompletedLoops(), 1);
    tw.Step(14);
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(done, 1);
    // The last loop is not rewound, so the node stays at the end value.
    EXPECT_FLOAT_EQ(p().x, 1.0f);
}

TEST_F(SequenceTest, YoyoPlaysBackwardsWithItsCallbacks) {
    Sequence s = Tweens::NewSequence();
    s.Append(X(1, 1))
        .InsertCallback(0.5f, Note("half"))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(Note("done"));
    tw.Step(4);
    EXPECT_FLOAT_EQ(p().x, 0.5f);
    // The callback at 0.5 runs once on the way out and again at 1.5 s on the way back, while
    // "done" waits for both loops.
    tw.Step(6);  // 1.25 s: on the way back
    EXPECT_FLOAT_EQ(p().x, 0.75f);
    tw.Step(6);
    EXPECT_FLOAT_EQ(p().x, 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"half", "half", "done"}));
}

TEST_F(SequenceTest, EndlessLoopWithRelativeSteps) {
    // A wiggle: turns that add up to nothing, forever.
    Sequence s = Tweens::NewSequence();
    // Relative turns of 5, -10 and 5 degrees add up to zero, so the angle does not drift from loop
    // to loop. One loop is 0.75 s, or six frames.
    for (float z : {5.0f, -10.0f, 5.0f})
        s.Append(Tweens::LocalRotate(node, {0, 0, z}, 0.25f).SetRelative().SetEase(Ease::Linear));
    s.SetLoops(-1);
    tw.Step(6 * 10 + 1);  // ten loops and an eighth of a second
    // The extra frame is half of the first turn of 5 degrees.
    EXPECT_NEAR(node->localEulerAngles().z, 2.5f, 1e-3);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.CompletedLoops(), 10);
}

TEST_F(SequenceTest, TakesItsFirstTweensTargetForKillAndDeath) {
    int calls = 0;
    Sequence a = Tweens::NewSequence();
    a.Append(X(1, 1)).AppendCallback([&] { ++calls; }).OnComplete([&] { ++calls; });
    Node* other = tw.world().CreateNode("Other");
    Sequence b = Tweens::NewSequence();
    b.Append(Tweens::LocalMoveX(other, 1, 1)).AppendCallback([&] { ++calls; });
    tw.Step(2);
    // One and not more: the sequence goes by the target of its first tween and counts as a single
    // tween.
    EXPECT_EQ(Tweens::Kill(node), 1);
    EXPECT_FALSE(a.IsActive());
    Destroy(other);
    tw.Step(10);
    EXPECT_FALSE(b.IsActive());
    // Neither a kill nor the death of the target runs the remaining callbacks or the completion.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TweenManager::Current().liveTweenCount(), 0u);
}

TEST_F(SequenceTest, AChildWhoseTargetDiedIsSkipped) {
    Node* gone = tw.world().CreateNode("Gone");
    Sequence s = Tweens::NewSequence();
    s.Append(X(1, 0.5f))
        .Append(Tweens::LocalMoveX(gone, 1, 0.5f))
        .Append(Y(1, 0.5f))
        .OnComplete(Note("done"));
    // The sequence itself survives, because its target comes from the first tween and that node is
    // still alive.
    Destroy(gone);
    tw.Step(12);
    EXPECT_EQ(p(), Vector3(1, 1, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"done"}));
}

TEST_F(SequenceTest, CompleteJumpsToTheEndWithoutInsertedCallbacks) {
    Sequence s = Tweens::NewSequence();
    s.Append(X(1, 1))
        .InsertCallback(0.5f, Note("inside"))
        .Append(Y(2, 1))
        .OnComplete(Note("complete"));
    tw.Step();
    // Only one frame has passed, so both moves jump to their ends. The callback placed at 0.5 s is
    // passed over, but the completion still runs.
    s.Complete();
    EXPECT_EQ(p(), Vector3(1, 2, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(TweenManager::Current().liveTweenCount(), 0u);
}

TEST_F(SequenceTest, RealTimePauseAndRestart) {
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.25f).Append(X(1, 1)).SetRealTime();
    // Game time stands still from here on, so any movement comes from real time. Half a second
    // covers the 0.25 s wait and a quarter of the move.
    Time::SetTimeScale(0);
    tw.Step(4);
    EXPECT_FLOAT_EQ(p().x, 0.25f);
    s.Pause();
    tw.Step(4);
    EXPECT_FLOAT_EQ(p().x, 0.25f);
    EXPECT_TRUE(s.IsActive());
    // Also ends the pause, as the sequence plays on below without another call.
    s.Restart();  // back to the start values and the initial wait
    EXPECT_FLOAT_EQ(p().x, 0.0f);
    tw.Step(2);
    EXPECT_FLOAT_EQ(p().x, 0.0f);
    tw.Step(2);
    EXPECT_FLOAT_EQ(p().x, 0.25f);
}

TEST_F(SequenceTest, AStartedSequenceOrAStartedTweenCannotBeAdded) {
    // Started by the same step as the sequence below, so by the time it is offered to another
    // sequence it is already running.
    Tween running = Y(1, 1);
    Sequence s = Tweens::NewSequence();
    s.Append(X(1, 1));
    tw.Step();
    s.Append(Z(1, 1));
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "cannot change once it has started"));
    Tweens::NewSequence().Append(running);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "Only a tween that has not started"));
    // The refused move has not lengthened the sequence, and the refused tween goes on playing by
    // itself.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_TRUE(running.IsPlaying());
}

TEST_F(SequenceTest, CallbackMayKillItsOwnSequence) {
    Sequence s = Tweens::NewSequence();
    // Long enough to need heap storage in common string implementations. The callback reads its
    // copy after Kill, so the callback must stay alive until it returns.
    const std::string label(100, 'k');  // held by the running callback itself
    s.Append(X(1, 0.25f))
        .AppendCallback([this, &s, label] {
            s.Kill();
            events.push_back(label);
        })
        .Append(Y(1, 0.25f))
        .OnComplete(Note("done"));
    tw.Step(6);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(p(), Vector3(1, 0, 0));
    EXPECT_EQ(events, (std::vector<std::string>{label}));
}

TEST_F(SequenceTest, CallbackMayRestartItsOwnSequence) {
    int passes = 0, done = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(X(1, 0.5f)).AppendCallback([&] {
        // The first two passes restart and the third lets the sequence end. Three passes of 0.5 s
        // make the twelve frames stepped below.
        if (++passes < 3) s.Restart();
    });
    s.OnComplete([&] { ++done; });
    tw.Step(4);  // the callback restarts; the move begins again on the next frame
    EXPECT_FLOAT_EQ(p().x, 0.0f);
    // A restart at the very end of the timeline must also hold back the completion.
    EXPECT_EQ(done, 0);
    tw.Step(2);
    EXPECT_FLOAT_EQ(p().x, 0.5f);
    tw.Step(6);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(p().x, 1.0f);
}

TEST_F(SequenceTest, EmptyOrIntervalOnlySequencesFinish) {
    Sequence empty = Tweens::NewSequence();
    // An empty sequence takes no time, so an endless loop would never move forward. It completes
    // once instead.
    empty.OnComplete(Note("empty")).SetLoops(-1);
    Sequence wait = Tweens::NewSequence();
    wait.AppendInterval(0.5f).OnComplete(Note("wait"));
    tw.Step(4);
    EXPECT_EQ(events, (std::vector<std::string>{"empty", "wait"}));
}

TEST_F(SequenceTest, ATweenTakenIntoASequenceLeavesThePlainTweensAsTheyWere) {
    // Taken while newer tweens exist: the newer one still plays, and stops on its own.
    Tween older = X(1, 1);
    Tween newer = Tweens::LocalMoveY(tw.world().CreateNode("Other"), 1, 1);
    Tweens::NewSequence().Append(older);
    EXPECT_EQ(Tweens::Kill(node), 1);  // the sequence, not its tween as well
    EXPECT_TRUE(newer.IsActive());

    // Taken by a callback in the middle of a pass while it is the newest plain tween: a tween
    // the callback starts afterwards still waits for the next frame.
    Tween made;
    Tween first = Y(1, kSequenceFrame);
    Tween waiting = X(1, kSequenceFrame).SetDelay(1);
    // Runs while the manager is going through its tweens, so taking one out and adding another
    // both change what is being walked.
    first.OnComplete([&] {
        Tweens::NewSequence().Append(waiting);
        made = Z(1, 2 * kSequenceFrame);
    });
    tw.Step();
    EXPECT_FLOAT_EQ(p().z, 0.0f);
    // The new move lasts two frames and did not advance in the frame that created it, so this step
    // brings it halfway.
    tw.Step();
    EXPECT_FLOAT_EQ(p().z, 0.5f);
    EXPECT_TRUE(waiting.IsActive());
    // Leaves time for the delay of 1 s and the one-frame move of the tween that was taken over.
    tw.Step(8);
    EXPECT_EQ(p(), Vector3(1, 1, 1));
}
