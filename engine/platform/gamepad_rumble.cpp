/*
 * Plays vibrations on a gamepad after passing each call to the desktop recorder, so the record
 * does not depend on a controller. A pulse is a single Rumble call; a waveform is copied into
 * waveform_ and advanced by Update, which must run every frame for its later steps to sound. Both
 * end in Rumble, which looks up the controller anew each time.
 */
#include "engine/platform/gamepad_rumble.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Engine {

GamepadRumble::GamepadRumble() {
    subsystemOpen_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!subsystemOpen_) Log::Warning("No gamepad rumble: {}", SDL_GetError());
}

GamepadRumble::~GamepadRumble() {
    // The controller is closed while its subsystem is still open.
    if (controller_) SDL_GameControllerClose(controller_);
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Keeps the open controller while it is attached, otherwise closes it and opens the first one that
// works. A pad plugged in later is thus found at the next Rumble; null means there is none.
_SDL_GameController* GamepadRumble::Controller() {
    if (!subsystemOpen_) return nullptr;
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
        if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    return controller_;
}

void GamepadRumble::Rumble(int amplitude, int64_t milliseconds) {
    _SDL_GameController* pad = Controller();
    if (!pad) return;
    // 257 stretches 0..255 exactly over 16 bits: 255 * 257 = 65535. The clamp keeps the product
    // from wrapping.
    const auto strength = static_cast<Uint16>(std::clamp(amplitude, 0, 255) * 257);
    const auto duration = static_cast<Uint32>(std::clamp<int64_t>(milliseconds, 0, 10'000));
    SDL_GameControllerRumble(pad, strength, strength, duration);
}

void GamepadRumble::Vibrate(int64_t milliseconds, int amplitude) {
    desktop_.Vibrate(milliseconds, amplitude);
    waveform_ = {};  // a new vibration replaces the one playing, as on a phone
    Rumble(amplitude, milliseconds);
}

void GamepadRumble::Vibrate(std::span<const int64_t> timings, std::span<const int> amplitudes,
                            int repeat) {
    desktop_.Vibrate(timings, amplitudes, repeat);
    // The call just recorded is the last entry; the copy outlives its removal from the bounded
    // history.
    waveform_ = desktop_.calls().back();
    step_ = 0;
    stepEnd_ = Time::realtimeSinceStartup();
    if (waveform_.timings.empty()) return;
    stepEnd_ += static_cast<double>(waveform_.timings[0]) / 1000.0;
    Rumble(waveform_.amplitudes.empty() ? 0 : waveform_.amplitudes[0], waveform_.timings[0]);
}

void GamepadRumble::Update() {
    const size_t steps = waveform_.timings.size();
    const double now = Time::realtimeSinceStartup();
    // One long frame may finish several steps. Timings {0, 40} started at 1.000 s enter step 1 at
    // the first Update, with stepEnd_ 1.040; an Update at 1.050 then ends the waveform.
    while (step_ < steps && now >= stepEnd_) {
        ++step_;
        // A repeat index outside the steps counts as no repeat.
        if (step_ == steps && waveform_.repeat >= 0 &&
            static_cast<size_t>(waveform_.repeat) < steps)
            step_ = static_cast<size_t>(waveform_.repeat);
        if (step_ == steps) break;
        const int64_t ms = std::max<int64_t>(waveform_.timings[step_], 0);
        // Added to the previous end, not to `now`, so late frames do not accumulate drift.
        stepEnd_ += static_cast<double>(ms) / 1000.0;
        if (ms == 0 && waveform_.repeat >= 0) break;  // an all-zero loop would never end
        Rumble(step_ < waveform_.amplitudes.size() ? waveform_.amplitudes[step_] : 0, ms);
    }
    if (step_ >= steps) waveform_ = {};
}

}  // namespace Engine
