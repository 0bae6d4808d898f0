/*
 * Passes a cue to the installed player, or logs it.
 */
#include "framework/core/ui/ui_sound.h"

#include "engine/core/log.h"

void UiSound::Play(std::string_view id) {
    if (player) {
        player(id);
        return;
    }
    Engine::Log::Info("UI sound cue \"{}\"", id);
}
