/*
 * Turns named effects into calls to the platform's motor, checking the player's preference at the
 * moment of each call. The single pulses share one length and differ only in strength, while Win
 * plays a pattern. Init records amplitude support, and only Selection depends on it.
 */
#include "framework/core/haptics/vibration_manager.h"

#include "engine/assets/reflection.h"
#include "engine/platform/platform.h"
#include "framework/core/preferences/preferences.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/startup/resource_manager.h"

void VibrationManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void VibrationManager::Start() {
    // The lambda captures nothing, so the queued step does not depend on this component still
    // being alive.
    if (ResourceManager* loading = ResourceManager::instance.Get())
        loading->AddToLoadingQueue([] { Init(); }, "VibrationManager");
    else
        Init();  // tools and tests without the start-up sequence
}

bool& VibrationManager::AndroidAmplitudeSupported() {
    struct Support {
        bool amplitude = false;
    };
    // Returned by reference so that Init can write through the accessor Selection reads.
    return Singleton::WorldState<Support>().amplitude;
}

void VibrationManager::Init() {
    const Engine::Haptics& motor = Engine::Platform::haptics();
    // The level is tested first, so below 26 the motor is not asked about amplitude control.
    AndroidAmplitudeSupported() =
        motor.sdkLevel() >= MIN_AMPLITUDE_SDK_LEVEL && motor.hasAmplitudeControl();
}

bool VibrationManager::IsVibrationOn() {
    // Without the player's settings (tools, some tests) vibration is on, as for a new player.
    const Preferences* preferences = Preferences::instance.Get();
    return !preferences || preferences->IsVibrationOn();
}

void VibrationManager::Pulse(int amplitude) {
    if (IsVibrationOn()) Engine::Platform::haptics().Vibrate(PULSE_MILLISECONDS, amplitude);
}

void VibrationManager::Win() {
    // Durations and amplitudes pair up by index: 0 ms at 0, 40 ms at 255, 410 ms at 0 and so on,
    // 1465 ms in all.
    if (IsVibrationOn()) Engine::Platform::haptics().Vibrate(WIN_TIMINGS, WIN_AMPLITUDES, -1);
}

void VibrationManager::Fail() {
    Medium();
}
void VibrationManager::Medium() {
    Pulse(MEDIUM_AMPLITUDE);
}
void VibrationManager::Light() {
    Pulse(LIGHT_AMPLITUDE);
}
void VibrationManager::Heavy() {
    Pulse(HEAVY_AMPLITUDE);
}

void VibrationManager::Selection() {
    if (AndroidAmplitudeSupported()) Pulse(SELECTION_AMPLITUDE);
}

void RegisterVibrationManagerTypes() {
    Engine::Reflect::Component<VibrationManager>("VibrationManager");
}
