/*
 * Switches its node off when adverts, or banner adverts in particular, are disabled; nothing here
 * switches it on again, so Refresh returns early on a node already off.
 */
#include "framework/common_ui/ad_bar.h"

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/events/event_manager.h"

void AdBar::Start() {
    EventManager::AddListener<Events::Core::Init>(this, [this] { Refresh(); });
    Refresh();
}

void AdBar::Refresh() {
    if (!node()->activeSelf()) return;
    if (!AdManager::AreAdsEnabled() || !AdManager::AreBannerAdsEnabled()) node()->SetActive(false);
}

void RegisterAdBarTypes() {
    Engine::Reflect::Component<AdBar>("AdBar");
}
