/*
 * Wires the home button to leaving a challenge. The press handler works across three singletons,
 * each of which may be absent: it restarts the scene, asks the UI to show the challenge that was
 * left, then ends the try.
 */
#include "framework/progression/challenge_start_menu.h"

#include <any>

#include "engine/assets/reflection.h"
#include "engine/ui/ui.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "framework/core/ui/ui_manager_base.h"
#include "framework/progression/challenges_manager.h"

void ChallengeStartMenu::OnEnable() {
    // Enabling can happen repeatedly; the flag keeps one press from running the handler twice.
    if (listening) return;
    listening = true;
    Engine::Node* home = node()->Find("HomeButton");
    auto* button = home ? home->GetComponent<Engine::Button>() : nullptr;
    if (!button) {
        Engine::Log::Error("ChallengeStartMenu \"{}\" has no \"HomeButton\" button",
                           node()->name());
        return;
    }
    button->onClick.AddListener([this] { OnHomeButtonPressed(); }, this);
}

void ChallengeStartMenu::OnHomeButtonPressed() {
    if (SceneTransitionManager* transitions = SceneTransitionManager::instance.Get())
        transitions->RestartGameScene();
    ChallengesManager* challenges = ChallengesManager::instance.Get();
    // The number counts from 1, and 0 stands for no active challenge.
    const int32_t number = challenges ? challenges->GetActiveChallengeNumber() : 0;
    if (UiManagerBase* ui = UiManagerBase::main.Get())
        ui->Invoke("ShowChallengeAfterSceneLoad", {std::any(number)});
    // Ending the try lets ChallengesManager::OnEnd clear the active challenge at the next End
    // event, which it refuses to do while a try runs.
    if (Challenge* active = challenges ? challenges->GetActiveChallenge() : nullptr)
        active->SetTryOver();
}

void RegisterChallengeStartMenuTypes() {
    Engine::Reflect::Component<ChallengeStartMenu>("ChallengeStartMenu").Base<UiElement>();
}
