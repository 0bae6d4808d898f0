/*
 * Offers a level skip in return for a rewarded advert. A press slows the game, requests the advert
 * and hands over two callbacks, both of which restore normal speed; only the first also raises
 * SkipLevel.
 */
#include "framework/common_ui/skip_level_button.h"

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/message_manager.h"
#include "framework/core/events/progression_events.h"

void SkipLevelButton::Start() {
    if (auto* button = GetComponent<Engine::Button>()) {
        button->onClick.AddListener([this] { OnPressed(); }, this);
    } else {
        Engine::Log::Error("SkipLevelButton on \"{}\" has no button", node()->name());
    }
}

void SkipLevelButton::OnPressed() {
    // Outside a running race the press neither slows time nor requests an advert.
    if (!MessageManager::AskBool("IsPlaying")) return;
    AdManager* ads = AdManager::instance.Get();
    if (!ads) {
        Engine::Log::Error("SkipLevelButton: no AdManager to show the skip-level advert");
        return;
    }
    // Set only once the manager is known to exist, since its callbacks are what bring the speed
    // back.
    Engine::Time::SetTimeScale(AD_REQUEST_TIME_SCALE);
    ads->ShowRewardedAd(
        "skip-level",
        [] {
            // Speed returns first, so the SkipLevel listeners run at normal time scale.
            Engine::Time::SetTimeScale(1);
            EventManager::Call<Events::Progression::SkipLevel>();
        },
        [] { Engine::Time::SetTimeScale(1); });
}

void RegisterSkipLevelButtonTypes() {
    Engine::Reflect::Component<SkipLevelButton>("SkipLevelButton");
}
