/*
 * Checks how haptic requests are recorded, logged and routed. DesktopHaptics stores pulses and
 * waveforms in one list of calls and writes each to the log, so a test can read back what a motor
 * would have been told. The platform slot can be given another motor, and GamepadRumble passes
 * what it gets to a desktop recorder of its own.
 */
#include "engine/platform/haptics.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/core/log.h"
#include "engine/platform/gamepad_rumble.h"
#include "engine/platform/platform.h"
#include "tests/support/test_world.h"

TEST(HapticsTest, TheDesktopRecordsAndLogsPulsesAndWaveformsInOrder) {
    Engine::LogCapture log;
    Engine::DesktopHaptics haptics;
    haptics.Vibrate(30, 127);
    const std::array<int64_t, 3> timings{0, 40, 410};
    const std::array<int, 3> amplitudes{0, 255, 0};
    haptics.Vibrate(timings, amplitudes, -1);
    ASSERT_EQ(haptics.calls().size(), 2u);
    // A pulse is stored in the same shape as a waveform, as lists of one element with repeat -1;
    // the last field, false here, tells the two apart.
    EXPECT_EQ(haptics.calls()[0], (Engine::HapticCall{{30}, {127}, -1, false}));
    EXPECT_EQ(haptics.calls()[1], (Engine::HapticCall{{0, 40, 410}, {0, 255, 0}, -1, true}));
    EXPECT_TRUE(log.Contains("haptic pulse 30 ms at 127"));
    EXPECT_TRUE(log.Contains("haptic waveform 0/0 40/255 410/0 repeat -1"));
}

TEST(HapticsTest, TheDesktopKeepsOnlyItsLatestCallsButLogsThemAll) {
    Engine::LogCapture log;
    Engine::DesktopHaptics haptics;
    const int total = static_cast<int>(Engine::DesktopHaptics::KEPT_CALLS) + 3;
    // The durations run from 1 to KEPT_CALLS + 3, so they double as sequence numbers: calls 1, 2
    // and 3 drop out and the oldest one kept has 4.
    for (int i = 1; i <= total; ++i) haptics.Vibrate(i, 1);
    ASSERT_EQ(haptics.calls().size(), Engine::DesktopHaptics::KEPT_CALLS);
    EXPECT_EQ(haptics.calls().front().timings[0], 4);
    EXPECT_EQ(haptics.calls().back().timings[0], total);
    EXPECT_TRUE(log.Contains("haptic pulse 1 ms at 1"));
}

TEST(HapticsTest, AnInstalledMotorTakesThePlatformSlotUntilRemoved) {
    Engine::FakeHaptics fake;
    Engine::Platform::SetHaptics(&fake);
    Engine::Platform::haptics().Vibrate(5, 9);
    // Null brings back the default motor. It has to happen before the fake goes out of scope, or
    // the slot would point at a dead object.
    Engine::Platform::SetHaptics(nullptr);
    EXPECT_EQ(fake.calls().size(), 1u);
    EXPECT_NE(&Engine::Platform::haptics(), &fake);
    EXPECT_TRUE(dynamic_cast<Engine::DesktopHaptics*>(&Engine::Platform::haptics()));
}

TEST(HapticsTest, TheWindowMotorRecordsLikeTheDesktopWithOrWithoutAGamepad) {
    ::Test::TestWorld tw;
    Engine::GamepadRumble rumble;
    tw.world().AddSystem(&rumble);
    const std::array<int64_t, 2> timings{0, 40};
    const std::array<int, 2> amplitudes{0, 255};
    rumble.Vibrate(timings, amplitudes, -1);
    // Steps the world between the two requests, so the system's own frame work runs and must not
    // disturb the recording.
    tw.Step(5);
    rumble.Vibrate(30, 63);
    ASSERT_EQ(rumble.desktop().calls().size(), 2u);
    EXPECT_EQ(rumble.desktop().calls()[0], (Engine::HapticCall{{0, 40}, {0, 255}, -1, true}));
    EXPECT_EQ(rumble.desktop().calls()[1], (Engine::HapticCall{{30}, {63}, -1, false}));
    EXPECT_TRUE(tw.log().Contains("haptic pulse 30 ms at 63"));
    EXPECT_EQ(rumble.sdkLevel(), Engine::DesktopHaptics::SDK_LEVEL);
    // The world holds a pointer to a local that is destroyed before it, so the system has to be
    // taken out first.
    tw.world().RemoveSystem(&rumble);
}
