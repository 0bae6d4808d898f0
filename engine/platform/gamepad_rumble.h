#pragma once
// The window's motor: the desktop's recording and logging, plus the rumble of the first
// connected gamepad. A pulse rumbles at once for its duration; a waveform is stepped frame by
// frame on the real clock. Without a gamepad only the recording remains.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/haptics.h"

struct _SDL_GameController;

namespace Engine {

class GamepadRumble final : public Haptics, public System {
  public:
    GamepadRumble();
    ~GamepadRumble() override;
    GamepadRumble(const GamepadRumble&) = delete;
    GamepadRumble& operator=(const GamepadRumble&) = delete;

    int sdkLevel() const override { return desktop_.sdkLevel(); }
    bool hasAmplitudeControl() const override { return desktop_.hasAmplitudeControl(); }
    void Vibrate(int64_t milliseconds, int amplitude) override;
    void Vibrate(std::span<const int64_t> timings, std::span<const int> amplitudes,
                 int repeat) override;
    const DesktopHaptics& desktop() const { return desktop_; }

    void Update() override;

  private:
    void Rumble(int amplitude, int64_t milliseconds);
    _SDL_GameController* Controller();

    DesktopHaptics desktop_;
    bool subsystemOpen_ = false;
    _SDL_GameController* controller_ = nullptr;
    // The waveform being played: its steps, the step now sounding and when that step ends.
    HapticCall waveform_;
    size_t step_ = 0;
    double stepEnd_ = 0;
};

}  // namespace Engine
