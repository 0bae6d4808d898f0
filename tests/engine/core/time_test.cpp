/*
 * Checks the clocks and the fixed-step accumulator against known frame lengths. Each test gives a
 * TestWorld a constant frame time, steps it, and compares step counts or clock values with sums
 * that can be done by hand. Scaled time drives the fixed steps and deltaTime, while the unscaled
 * clocks and the frame count go on at scale 0.
 */
#include <gtest/gtest.h>

#include "tests/support/test_world.h"

using namespace Engine;

namespace {

struct FixedCounter : Component {
    int fixed = 0;
    int updates = 0;
    std::vector<float> fixedDeltas;
    void FixedUpdate() override {
        ++fixed;
        // Inside a fixed step deltaTime gives the step length and not the frame's, which the test
        // checks for each recorded value.
        fixedDeltas.push_back(Time::deltaTime());
        EXPECT_TRUE(Time::inFixedTimeStep());
    }
    void Update() override { ++updates; }
};

struct FixedCase {
    float frameTime;
    int frames;
    int expectedSteps;
};

TEST(FixedStep, AccumulatorRunsWholeStepsAndCarriesTheRest) {
    // The expected count is the total time, after the cap on each frame, divided by 0.02 s and
    // rounded down. Two frames of 1 s count as 1/3 s each: 0.667 / 0.02 gives 33 whole steps.
    const FixedCase cases[] = {
        {0.02f, 10, 10},                     // one step a frame
        {0.01f, 10, 5},                      // every other frame
        {1.0f / 60, 60, 50},                 // 1 s of 60 Hz frames: 50 steps of 0.02 s
        {0.05f, 4, 10},                      // two, then three, ... carrying the half step
        {0.1f, 3, 15},       {1.0f, 2, 33},  // a hitch is capped at the maximum frame time (1/3 s)
        {0.015f, 4, 3},
    };
    for (const auto& c : cases) {
        // Names the failing row, since all the cases share the same assertions.
        SCOPED_TRACE(testing::Message() << c.frameTime << " x " << c.frames);
        ::Test::TestWorld tw(c.frameTime);
        auto* counter = tw.world().CreateNode("N")->AddComponent<FixedCounter>();
        tw.Step(c.frames);
        EXPECT_EQ(counter->fixed, c.expectedSteps);
        EXPECT_EQ(counter->updates, c.frames);
        for (float d : counter->fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
    }
}

TEST(FixedStep, TimeScaleSlowsAndStopsFixedSteps) {
    ::Test::TestWorld tw(0.02f);
    auto* counter = tw.world().CreateNode("N")->AddComponent<FixedCounter>();
    Time::SetTimeScale(0.5f);
    tw.Step(10);
    // Ten frames of 0.02 s at half speed make 0.1 s, which is 5 steps.
    EXPECT_EQ(counter->fixed, 5);
    Time::SetTimeScale(0);
    tw.Step(10);
    EXPECT_EQ(counter->fixed, 5);
    // Update runs in all 20 frames. A scale of 0 stops only the fixed steps.
    EXPECT_EQ(counter->updates, 20);
}

TEST(FixedStep, AHugeTimeScaleCatchesUpOnlyTheMaximumFrameTimePerFrame) {
    ::Test::TestWorld tw(0.1f);
    auto* counter = tw.world().CreateNode("N")->AddComponent<FixedCounter>();
    Time::SetTimeScale(1000);
    tw.Step(2);
    // The cap limits only the catching up: the scaled clock still advances by the full 100 s a
    // frame.
    EXPECT_DOUBLE_EQ(Time::time(), 200.0);
    EXPECT_EQ(counter->fixed, 33);  // (1/3 s per frame) / 0.02 s, carried over two frames
}

TEST(Time, ScaledAndUnscaledClocks) {
    ::Test::TestWorld tw(0.25f);
    tw.Step(2);
    EXPECT_DOUBLE_EQ(Time::time(), 0.5);
    EXPECT_EQ(Time::frameCount(), 2);
    Time::SetTimeScale(2);
    tw.Step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    // Two frames at scale 1 give 0.5 s, and one at scale 2 adds another 0.5 s.
    EXPECT_DOUBLE_EQ(Time::time(), 1.0);
    Time::SetTimeScale(0);
    tw.Step(4);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(Time::time(), 1.0);
    // The unscaled clock counts all seven frames, 7 x 0.25 s, including the four at scale 0.
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 1.75);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 1.75);
    EXPECT_EQ(Time::frameCount(), 7);
    // The scale is already 0 here and must still read 0 after a negative, NaN or infinite value is
    // set.
    for (float bad : {-3.0f, NAN, INFINITY}) {
        Time::SetTimeScale(bad);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    }
}

TEST(Time, FrameIntervalFollowsVSyncThenTargetFrameRate) {
    ::Test::TestWorld tw;
    Screen::SetRefreshRate(120);
    Time::SetVSyncCount(1);
    EXPECT_DOUBLE_EQ(tw.world().frameInterval(), 1.0 / 120);
    Time::SetVSyncCount(2);
    // The interval is the VSync count over the refresh rate: 2 / 120 is 1/60 s.
    EXPECT_DOUBLE_EQ(tw.world().frameInterval(), 1.0 / 60);
    Time::SetVSyncCount(0);
    Time::SetTargetFrameRate(30);
    EXPECT_DOUBLE_EQ(tw.world().frameInterval(), 1.0 / 30);
    Time::SetTargetFrameRate(-1);
    // With VSync off and a target of -1 the interval is 1/60 s, although the refresh rate is still
    // 120.
    EXPECT_DOUBLE_EQ(tw.world().frameInterval(), 1.0 / 60);
    Screen::SetRefreshRate(60);
}

}  // namespace
