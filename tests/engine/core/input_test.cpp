/*
 * Checks how queued pointer and key events become per-frame input state. Each test queues events
 * through a TestWorld, steps it, then reads the Input calls, either from a probe component inside
 * Update or directly after the step. The rule under test throughout is that a press and its
 * release show up in separate frames, even when both were queued before the same step.
 */
#include <gtest/gtest.h>

#include "tests/support/test_world.h"

using namespace Engine;

namespace {

// What the primary pointer looked like in each frame, as a component reads it in Update.
struct PointerProbe : Component {
    std::string frames;  // per frame: D(own), H(eld), U(p) or '.'
    Vector2 lastPosition{};
    int touches = 0;
    // The order of the checks matters: the press and release edges are tested before the held
    // state, so a frame with an edge is logged as D or U and H is left for frames between them.
    void Update() override {
        char c = '.';
        if (Input::GetMouseButtonDown(0))
            c = 'D';
        else if (Input::GetMouseButtonUp(0))
            c = 'U';
        else if (Input::GetMouseButton(0))
            c = 'H';
        frames += c;
        lastPosition = Input::mousePosition();
        touches = Input::touchCount();
        EXPECT_FALSE(Input::GetMouseButton(1));
    }
};

TEST(Input, PressAndReleaseQueuedInOneFrameAreSeenInTwo) {
    ::Test::TestWorld tw;
    auto* probe = tw.world().CreateNode("P")->AddComponent<PointerProbe>();
    tw.Step();
    tw.PointerDown({10, 20});
    tw.PointerUp({10, 20});
    tw.PointerDown({30, 40});
    tw.PointerUp({30, 40});
    // Four queued edges need four frames, and the fifth shows that nothing is left over. With the
    // empty frame stepped earlier this makes six characters, ".DUDU.".
    tw.Step(5);
    EXPECT_EQ(probe->frames, ".DUDU.");
    EXPECT_EQ(probe->lastPosition, Vector2(30, 40));
}

TEST(Input, DragMovesTheHeldPointerAndCountsOneTouch) {
    ::Test::TestWorld tw;
    auto* probe = tw.world().CreateNode("P")->AddComponent<PointerProbe>();
    tw.PointerDown({0, 0});
    tw.Step();
    EXPECT_EQ(probe->touches, 1);
    tw.PointerMove({50, 0});
    tw.Step();
    EXPECT_EQ(probe->lastPosition, Vector2(50, 0));
    tw.world().input().QueueTouchCount(2);
    tw.Step();
    EXPECT_EQ(probe->touches, 2);
    tw.PointerUp({50, 0});
    tw.Step();
    EXPECT_EQ(probe->touches, 0);
    EXPECT_EQ(probe->frames, "DHHU");
    // A repeated press while held is no new press.
    tw.PointerDown({1, 1});
    tw.PointerDown({2, 2});
    // The first frame takes the press as D. The second press does not restart it, so the next
    // frame reads H.
    tw.Step(2);
    EXPECT_EQ(probe->frames, "DHHUDH");
}

TEST(Input, KeysBackKeyLettersAndShifts) {
    ::Test::TestWorld tw;
    EXPECT_EQ(KeyFromChar('q'), KeyCode::Q);
    EXPECT_EQ(KeyFromChar('Q'), KeyCode::Q);
    EXPECT_EQ(KeyFromChar('7'), KeyCode::Alpha7);
    EXPECT_EQ(KeyFromChar('#'), KeyCode::None);
    EXPECT_STREQ(KeyName(KeyCode::G), "G");
    EXPECT_STREQ(KeyName(KeyCode::LeftShift), "LeftShift");
    EXPECT_STREQ(KeyName(KeyCode::Alpha7), "Alpha7");
    EXPECT_STREQ(KeyName(KeyCode::F12), "F12");

    auto& in = tw.world().input();
    in.QueueKeyDown(KeyCode::LeftShift);
    in.QueueKeyDown(KeyCode::Escape);
    // Escape goes down and up before one step, so its release is held back to the next frame.
    // LeftShift has no release queued and stays held.
    in.QueueKeyUp(KeyCode::Escape);
    tw.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    tw.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
    // PressKey steps the world itself: the release edge of D is already visible here without
    // another Step.
    tw.PressKey(KeyCode::D);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
    EXPECT_FALSE(Input::anyKeyDown());
}

TEST(Input, TapIsOnePressAndOneRelease) {
    ::Test::TestWorld tw;
    auto* probe = tw.world().CreateNode("P")->AddComponent<PointerProbe>();
    // Tap runs two frames on its own, D then U, so the single Step after it adds only the final
    // dot.
    tw.Tap({5, 5});
    tw.Step();
    EXPECT_EQ(probe->frames, "DU.");
    EXPECT_EQ(probe->lastPosition, Vector2(5, 5));
}

}  // namespace
