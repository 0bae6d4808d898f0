/*
 * Composes the level label and writes it into the child text. The wording comes from a static
 * method that keeps no state, so other code can ask for it without an indicator on screen.
 */
#include "framework/common_ui/level_number_indicator.h"

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "framework/core/events/event_manager.h"
#include "framework/progression/challenges_manager.h"
#include "framework/progression/level_manager.h"

void LevelNumberIndicator::Start() {
    Engine::Node* textNode = node()->Find("Text");
    text = textNode ? textNode->GetComponent<Engine::Text>() : nullptr;
    // Only logged: Refresh checks the reference again and does nothing without it.
    if (!text) Engine::Log::Error("LevelNumberIndicator found no text \"Text\"");
    EventManager::AddListener<Events::Core::Init>(this, [this] { Refresh(); });
    Refresh();
}

std::string LevelNumberIndicator::CurrentLevelText() {
    const ChallengesManager* challenges = ChallengesManager::instance.Get();
    // A running challenge takes precedence over the level number.
    if (challenges && challenges->IsAnyChallengeActive())
        return "Challenge #" + std::to_string(challenges->GetActiveChallengeNumber());
    const LevelManager* levels = LevelManager::instance.Get();
    // Without a level manager the label reads "Level 1".
    return "Level " + std::to_string(levels ? levels->GetCommonLevelNumber() : 1);
}

void LevelNumberIndicator::Refresh() {
    if (Engine::Text* t = text.Get()) t->text = CurrentLevelText();
}

void RegisterLevelNumberIndicatorTypes() {
    Engine::Reflect::Component<LevelNumberIndicator>("LevelNumberIndicator");
}
