/*
 * Checks the clocks and frame counts of GameTime against frames of known length. Long frames are
 * cut to MAX_DELTA_TIME, the scaled clock obeys the time scale while the unscaled one ignores it,
 * and elapsed time is turned into whole frames at the target rate with the fraction carried over.
 */
#include "framework/core/time/game_time.h"

#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace {

class GameTimeTest : public ::testing::Test {
  protected:
    GameTimeTest() {
        tw.world().CreateNode("Time")->AddComponent<GameTime>();
        Engine::Time::SetTargetFrameRate(60);
    }
    ::Test::TestWorld tw;
};

TEST_F(GameTimeTest, LongFrameAdvancesTheClocksByTheCapOnly) {
    tw.world().Step(0.5f);
    EXPECT_NEAR(GameTime::TimeSinceStart(), GameTime::MAX_DELTA_TIME, 1e-6);
    EXPECT_NEAR(GameTime::RealTimeSinceStart(), GameTime::MAX_DELTA_TIME, 1e-6);
    EXPECT_FLOAT_EQ(GameTime::DeltaTime(), GameTime::MAX_DELTA_TIME);
    tw.world().Step(0.01f);
    EXPECT_FLOAT_EQ(GameTime::UnscaledDeltaTime(), 0.01f);
}

TEST_F(GameTimeTest, TimeScaleZeroStopsScaledClockOnly) {
    Engine::Time::SetTimeScale(0);
    tw.world().StepFrames(10, 0.05f);
    EXPECT_EQ(GameTime::TimeSinceStart(), 0.0f);
    EXPECT_NEAR(GameTime::UnscaledTimeSinceStart(), 0.5f, 1e-5);
    // The scaled count does not fall below 1 even on a stopped clock, while the unscaled one gives
    // 0.05 * 60 = 3.
    EXPECT_EQ(GameTime::FrameEquivalence(), 1);
    EXPECT_EQ(GameTime::UnscaledFrameEquivalence(), 3);
}

TEST_F(GameTimeTest, FrameEquivalenceCountsTargetRateFrames) {
    // At 60 frames per second 0.005 s is 0.3 of a frame but counts as 1. The 0.04 s after it is
    // 2.4 frames, or 2.7 with that 0.3 carried over, and gives 2 either way.
    struct Case {
        float frame;
        int equivalence;
    } cases[] = {{1.0f / 60, 1}, {0.05f, 3}, {0.005f, 1}, {0.04f, 2}};
    for (auto c : cases) {
        tw.world().Step(c.frame);
        EXPECT_EQ(GameTime::FrameEquivalence(), c.equivalence) << c.frame;
    }
}

TEST_F(GameTimeTest, ReadingTwiceInAFrameUpdatesOnce) {
    tw.world().Step(0.04f);  // 2.4 frames: 0.4 of a frame stays in the timer
    EXPECT_EQ(GameTime::FrameEquivalence(), 2);
    EXPECT_EQ(GameTime::FrameEquivalence(), 2);
    tw.world().Step(0.01f);  // 0.4 + 0.6 makes one whole frame, not more
    EXPECT_EQ(GameTime::UnscaledFrameEquivalence(), 1);
    tw.world().Step(0.03f);  // 1.8 frames with an empty timer
    EXPECT_EQ(GameTime::FrameEquivalence(), 1);
}

// The clocks are read through static calls, so values could leak from one world into the next. The
// inner scope ends the first world before the second one is made.
TEST(GameTimeWorld, ANewWorldStartsAtZero) {
    {
        ::Test::TestWorld tw;
        tw.world().CreateNode("Time")->AddComponent<GameTime>();
        tw.world().StepFrames(10, 0.05f);
        EXPECT_GT(GameTime::UnscaledTimeSinceStart(), 0.0f);
    }
    ::Test::TestWorld tw;
    EXPECT_EQ(GameTime::TimeSinceStart(), 0.0f);
    EXPECT_EQ(GameTime::UnscaledTimeSinceStart(), 0.0f);
    EXPECT_EQ(GameTime::RealTimeSinceStart(), 0.0f);
}

}  // namespace
