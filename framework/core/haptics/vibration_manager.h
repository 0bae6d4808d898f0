#pragma once
// Short vibrations for the moments that matter, through the platform's motor. Every call is
// silent while the "vibration" preference is off; Selection also needs amplitude control.
//
//   VibrationManager::Win();
#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/core/singleton/singleton.h"

class VibrationManager final : public Engine::Component {
  public:
    static inline Singleton::Instance<VibrationManager> instance;
    // Whether the motor can vary its strength; false until the start-up work item has run
    // in this world.
    static bool& AndroidAmplitudeSupported();

    // Amplitude control came with this SDK level.
    static constexpr int MIN_AMPLITUDE_SDK_LEVEL = 26;
    static constexpr int64_t PULSE_MILLISECONDS = 30;
    static constexpr int LIGHT_AMPLITUDE = 63;
    static constexpr int MEDIUM_AMPLITUDE = 127;
    static constexpr int HEAVY_AMPLITUDE = 255;
    static constexpr int SELECTION_AMPLITUDE = 25;
    // Five full-strength 40 ms pulses; the first duration is a pause.
    static constexpr std::array<int64_t, 10> WIN_TIMINGS{0, 40, 410, 40, 635, 40, 110, 40, 110, 40};
    static constexpr std::array<int, 10> WIN_AMPLITUDES{0, 255, 0, 255, 0, 255, 0, 255, 0, 255};

    static void Win();
    static void Fail();
    static void Medium();
    static void Selection();
    static void Light();
    static void Heavy();

    void Awake() override;
    void Start() override;

  private:
    static void Init();
    static bool IsVibrationOn();
    static void Pulse(int amplitude);
};
