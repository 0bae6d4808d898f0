/*
 * Polls each frame whether the badge is due and plays its appear or disappear only when that
 * changes, with the showing flag remembering the last state.
 */
#include "framework/progression/challenges_notification_controller.h"

#include "engine/assets/reflection.h"
#include "framework/progression/challenges_manager.h"
#include "framework/progression/level_manager.h"

namespace {

// A missing manager counts as nothing played, so it does not hold the badge back.
bool AnyChallengePlayed() {
    const ChallengesManager* challenges = ChallengesManager::instance.Get();
    return challenges && challenges->HasAnyChallengeBeenPlayed();
}
}  // namespace

bool ChallengesNotificationController::ShouldShow() {
    const LevelManager* levels = LevelManager::instance.Get();
    // Only the common level number counts: at 19 the answer is no, from 20 on it is yes.
    return levels && levels->GetCommonLevelNumber() >= MIN_LEVEL && !AnyChallengePlayed();
}

void ChallengesNotificationController::Start() {
    animatedElement = node()->GetComponent<AnimatedUiElement>();
    canvasGroup = node()->GetComponent<Engine::CanvasGroup>();
    if (animatedElement) animatedElement->Disappear();
    if (canvasGroup) canvasGroup->alpha = 0;
    showing = false;
}

void ChallengesNotificationController::Update() {
    // Once up, the badge goes only when a challenge has been played; the level is not asked again.
    // Without the showing checks the animation would start anew each frame.
    if (showing && AnyChallengePlayed()) {
        if (animatedElement) animatedElement->Disappear();
        if (canvasGroup) canvasGroup->alpha = 0;
        showing = false;
    } else if (!showing && ShouldShow()) {
        if (canvasGroup) canvasGroup->alpha = 1;
        if (animatedElement) animatedElement->Appear();
        showing = true;
    }
}

void RegisterChallengesNotificationControllerTypes() {
    Engine::Reflect::Component<ChallengesNotificationController>(
        "ChallengesNotificationController");
}
