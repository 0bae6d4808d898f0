/*
 * Runs the buttons laid over the race. Start connects the restart button, whose press only raises
 * the Restart event and leaves the restart itself to the listeners. OnShow then applies the
 * designer switches, and for the skip button also the state of the adverts, each time the menu is
 * shown.
 */
#include "framework/common_ui/in_game_menu.h"

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "framework/common_ui/common_ui.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/ui/ui.h"

namespace {

// A fresh asset's switches when the scene has no CommonUi.
const CommonUiConfig& Config() {
    // Static, so the returned reference stays valid after the call when there is no CommonUi.
    static const CommonUiConfig fresh;
    const CommonUi* common = CommonUi::instance.Get();
    return common ? common->Config() : fresh;
}
}  // namespace

void InGameMenu::Start() {
    Engine::Node* restart = node()->Find("RestartButton");
    if (auto* button = restart ? restart->GetComponent<Engine::Button>() : nullptr) {
        button->onClick.AddListener([this] { OnResetButtonPressed(); }, this);
    } else {
        Engine::Log::Error("InGameMenu found no button \"RestartButton\"");
    }
}

void InGameMenu::OnShow() {
    Engine::Node* skip = node()->Find("SkipButton");
    if (auto* group = skip ? skip->GetComponent<Engine::CanvasGroup>() : nullptr) {
        if (CanShowSkipButton()) {
            Ui::MakeVisible(group);
        } else {
            Ui::MakeInvisible(group);
        }
    } else {
        Engine::Log::Error("InGameMenu found no canvas group \"SkipButton\"");
    }
    // The button is only switched off here; this class does not switch it on again if the setting
    // changes.
    if (!Config().showRestartButton)
        if (Engine::Node* restart = node()->Find("RestartButton")) restart->SetActive(false);
}

void InGameMenu::OnResetButtonPressed() {
    EventManager::Call<Events::Progression::Restart>();
}

bool InGameMenu::CanShowSkipButton() {
    AdManager* ads = AdManager::instance.Get();
    // OnShow asks this once per showing, so an advert that becomes ready during the race does not
    // reveal the button until the next OnShow.
    return Config().showSkipLevelButton && ads && ads->IsRewardedAdReady();
}

void RegisterInGameMenuTypes() {
    Engine::Reflect::Component<InGameMenu>("InGameMenu");
}
