/*
 * Tracks one challenge's try: a Fail event ends it while the challenge is active, and reaching the
 * target progress ends and finishes it.
 */
#include "framework/progression/challenge.h"

#include "framework/core/events/progression_events.h"
#include "framework/progression/challenges_manager.h"

Challenge::Challenge(ListenerOwner owner) : owner(owner) {
    AddEventListener<Events::Progression::Fail>(std::function<void()>([this] { SetTryOver(); }));
}

void Challenge::SetActive(bool value) {
    // Only going from inactive to active opens a new try; activating an active challenge changes
    // nothing.
    if (value && !active) tryOver = false;
    active = value;
    if (!value) tryOver = true;
}

void Challenge::SetProgress(int32_t value) {
    progress = value;
    if (value < GetTargetProgress()) return;
    progress = GetTargetProgress();
    if (!finished) {
        finished = true;
        if (ChallengesManager::instance) ChallengesManager::instance->OnChallengeFinished();
    }
    tryOver = true;
}
