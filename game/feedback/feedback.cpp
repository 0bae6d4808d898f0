/*
 * Writes each sound and haptic cue to the log.
 */
#include "game/feedback/feedback.h"

#include "engine/core/log.h"

namespace Feedback {

void PlaySound(std::string_view name) { Engine::Log::Info("sound: {}", name); }

void Vibrate(Haptic kind) {
    // Indexed by Haptic's value, so the order must match the enum: Fail is 1, giving "fail".
    static constexpr const char* names[] = {"win", "fail", "selection", "faint"};
    Engine::Log::Info("haptic: {}", names[static_cast<int>(kind)]);
}

}  // namespace Feedback
