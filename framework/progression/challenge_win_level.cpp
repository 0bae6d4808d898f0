/*
 * Jumps straight to the target progress when a Win event arrives while the challenge is active.
 */
#include "framework/progression/challenge_win_level.h"

#include "framework/core/events/progression_events.h"

ChallengeWinLevel::ChallengeWinLevel(ListenerOwner owner) : Challenge(owner) {
    AddEventListener<Events::Progression::Win>(
        std::function<void()>([this] { SetProgress(GetTargetProgress()); }));
}
