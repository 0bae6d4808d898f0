/*
 * Checks which vibrations reach the motor when the static vibration calls are made. A fake motor
 * stands in for the platform's and records what it is handed, so the tests compare calls and feel
 * nothing. Two conditions can hold a call back: the player's vibration switch, and for Selection
 * also the amplitude support found during start-up. That support is shared static state, so the
 * manager must be started before it means anything.
 */
#include "framework/core/haptics/vibration_manager.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/platform/platform.h"
#include "framework/core/preferences/preferences.h"
#include "framework/core/startup/resource_manager.h"
#include "tests/support/test_world.h"

namespace {

using Engine::HapticCall;

class VibrationManagerTest : public ::testing::Test {
  protected:
    VibrationManagerTest() {
        // Set before a manager is created, so its start-up work already sees the fake motor.
        Engine::Platform::SetHaptics(&motor);
        preferences = tw.world().CreateNode("Preferences")->AddComponent<Preferences>();
    }
    // The platform keeps a pointer to a member of this fixture, which must be cleared before the
    // member goes.
    ~VibrationManagerTest() override { Engine::Platform::SetHaptics(nullptr); }
    // Creates the manager and lets its start-up work run (no loading queue: at once).
    void Start() {
        tw.world().CreateNode("Vibration")->AddComponent<VibrationManager>();
        tw.Step();
    }

    struct Operation {
        const char* name;
        void (*call)();
        HapticCall expected;
    };
    // Win hands over a pattern of ten timings with ten amplitudes. The other calls are single
    // pulses of 30 that differ in strength, except Fail and Medium, which are the same.
    static std::vector<Operation> Operations() {
        return {
            {"Win",
             VibrationManager::Win,
             {{0, 40, 410, 40, 635, 40, 110, 40, 110, 40},
              {0, 255, 0, 255, 0, 255, 0, 255, 0, 255},
              -1,
              true}},
            {"Fail", VibrationManager::Fail, {{30}, {127}, -1, false}},
            {"Medium", VibrationManager::Medium, {{30}, {127}, -1, false}},
            {"Selection", VibrationManager::Selection, {{30}, {25}, -1, false}},
            {"Light", VibrationManager::Light, {{30}, {63}, -1, false}},
            {"Heavy", VibrationManager::Heavy, {{30}, {255}, -1, false}},
        };
    }

    ::Test::TestWorld tw;
    Engine::FakeHaptics motor;
    Preferences* preferences = nullptr;
};

}  // namespace

TEST_F(VibrationManagerTest, EachOperationHandsItsVibrationToTheMotor) {
    Start();
    for (const Operation& op : Operations()) {
        motor.ClearCalls();
        op.call();
        ASSERT_EQ(motor.calls().size(), 1u) << op.name;
        EXPECT_EQ(motor.calls()[0], op.expected) << op.name;
    }
}

TEST_F(VibrationManagerTest, WithTheSwitchOffNothingReachesTheMotor) {
    Start();
    preferences->SetVibration(false);
    for (const Operation& op : Operations()) op.call();
    EXPECT_TRUE(motor.calls().empty());
    // The switch takes effect on the next call, without a new start.
    preferences->SetVibration(true);
    VibrationManager::Light();
    EXPECT_EQ(motor.calls().size(), 1u);
}

TEST_F(VibrationManagerTest, TheWinWaveformIsFiveFullPulsesOverOneAndAHalfSeconds) {
    const auto& timings = VibrationManager::WIN_TIMINGS;
    const auto& amplitudes = VibrationManager::WIN_AMPLITUDES;
    // Five pulses of 40 make 200, and the pauses 0, 410, 635, 110 and 110 make 1265, together 1465
    // milliseconds.
    EXPECT_EQ(std::accumulate(timings.begin(), timings.end(), int64_t{0}), 1465);
    EXPECT_EQ(timings[0], 0);  // the waveform opens with a pause
    int pulses = 0;
    for (size_t i = 0; i < timings.size(); ++i) {
        // Pauses stand at even indexes and pulses at odd ones, so both arrays must keep the same
        // length and order.
        const bool pulse = i % 2 == 1;
        EXPECT_EQ(amplitudes[i], pulse ? 255 : 0) << i;
        if (pulse) {
            EXPECT_EQ(timings[i], 40) << i;
            ++pulses;
        }
    }
    EXPECT_EQ(pulses, 5);
}

TEST_F(VibrationManagerTest, SelectionNeedsAmplitudeControlFromLevel26TheOthersDoNot) {
    struct Device {
        int level;
        bool amplitudeControl;
        bool supported;
    };
    for (const Device d : {Device{25, true, false}, Device{26, true, true},
                           Device{34, false, false}, Device{19, false, false}}) {
        // Reset because the flag outlives the manager of the previous turn and could carry over
        // its result.
        VibrationManager::AndroidAmplitudeSupported() = false;
        motor.level = d.level;
        motor.amplitudeControl = d.amplitudeControl;
        Start();
        EXPECT_EQ(VibrationManager::AndroidAmplitudeSupported(), d.supported) << d.level;
        motor.ClearCalls();
        VibrationManager::Selection();
        EXPECT_EQ(motor.calls().size(), d.supported ? 1u : 0u) << d.level;
        VibrationManager::Medium();
        VibrationManager::Win();
        // Medium and Win add two calls on any of these devices, so the total is 3 with Selection
        // and 2 without it.
        EXPECT_EQ(motor.calls().size(), d.supported ? 3u : 2u) << d.level;
    }
}

TEST_F(VibrationManagerTest, AmplitudeSupportWaitsForTheLoadingQueue) {
    // With a resource manager in the world, the start-up work is queued under the manager's name
    // instead of running at once. Until the queue is processed, Selection stays silent.
    auto* resources = tw.world().CreateNode("Managers")->AddComponent<ResourceManager>();
    Start();
    EXPECT_FALSE(VibrationManager::AndroidAmplitudeSupported());
    VibrationManager::Selection();
    EXPECT_TRUE(motor.calls().empty());
    EXPECT_EQ(resources->PendingLoadingNames(), std::vector<std::string>{"VibrationManager"});
    resources->ProcessLoadingQueue();
    tw.Step(4);
    EXPECT_TRUE(VibrationManager::AndroidAmplitudeSupported());
    VibrationManager::Selection();
    EXPECT_EQ(motor.calls().size(), 1u);
}
