/*
 * Runs one routine that requests the banner, waits for the answer and then either ends or keeps
 * refreshing. The provider's callbacks report back through the flags in state_, which the routine
 * reads on its next pass. Hiding for cross-promotion stops that routine and sets an override flag;
 * the next scene clears the flag and starts the routine afresh.
 */
#include "framework/core/ads/banner_ad_pacer.h"

#include <string>

#include "engine/core/log.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/ads/ad_provider_calls.h"
#include "framework/core/config/app.h"

void BannerAdPacer::StartBannerRoutine() {
    // Stopping the old routine first keeps two of them from requesting banners side by side.
    owner_.StopRoutine(bannerRoutine_);
    bannerRoutine_ = owner_.StartRoutine(BannerRoutine());
}

Engine::Routine BannerAdPacer::BannerRoutine() {
    if (!AdManager::AreAdsEnabled() || !AdManager::AreBannerAdsEnabled()) co_return;
    for (;;) {
        if (state_.bannerAdVisible) {
            if (!AdProviderCalls::Ask("RequiresManualBannerRefresh", false,
                                      [](auto& p) { return p.RequiresManualBannerRefresh(); }))
                co_return;
            // This loop has no exit of its own: it ends when the routine is stopped. A failed
            // refresh therefore waits for the next refresh interval, not the shorter retry
            // interval.
            for (;;) {
                co_await Engine::RealSeconds(AdProviderCalls::Ask(
                    "GetManualBannerRefreshInterval", 60.0f,
                    [](auto& p) { return p.GetManualBannerRefreshInterval(); }));
                RequestBannerAd();
            }
        }
        if (state_.overrideHideBannerAd) co_return;
        // While a request is open, look again each frame instead of sending a second one.
        if (state_.bannerAdLoading) {
            co_await Engine::NextFrame();
            continue;
        }
        if (owner_.IsLessAggressiveAdsDelayOver()) RequestBannerAd();
        co_await Engine::RealSeconds(AdManager::BANNER_AD_LOAD_TRY_INTERVAL);
    }
}

void BannerAdPacer::RequestBannerAd() {
    // Set before the provider is called, since it may answer from inside the request and the
    // callbacks ignore answers while this is false.
    state_.bannerAdLoading = true;
    state_.bannerAdVisible = false;
    // The owner's handle tells whether this pacer is still there when the provider answers.
    const Engine::Ref<AdManager> owner(&owner_);
    auto shown = [owner, this](const std::string&) {
        if (!owner || !state_.bannerAdLoading) return;
        state_.bannerAdLoading = false;
        state_.bannerAdVisible = true;
        // Answered after the cross-promotion panel took the banner's place.
        if (state_.overrideHideBannerAd) HideBannerAd();
    };
    auto failed = [owner, this](const std::string&, AdError) {
        if (!owner || !state_.bannerAdLoading) return;
        state_.bannerAdLoading = false;
        state_.bannerAdVisible = false;
    };
    const std::string zone(AdManager::BANNER_ZONE);
    // A missing provider or a throw counts as a failed load. If the provider answered before
    // throwing, bannerAdLoading is already false and this changes nothing.
    if (!AdProviderCalls::Call("ShowBannerAd",
                               [&](auto& p) { p.ShowBannerAd(zone, shown, failed); }))
        failed(zone, AdError::CRITICAL);
}

void BannerAdPacer::HideBannerAd() {
    if (!state_.bannerAdVisible) return;
    AdProviderCalls::Call("HideBannerAd",
                          [](auto& p) { p.HideBannerAd(std::string(AdManager::BANNER_ZONE)); });
    state_.bannerAdVisible = false;
}

bool BannerAdPacer::IsBannerSharedWithCrossPromotion() {
    return AdManager::AreAdsEnabled() && AdManager::AreBannerAdsEnabled() &&
           App::IsCrossPromotionEnabled() && App::GetTargetStore() == Store::GOOGLE_PLAY;
}

void BannerAdPacer::HideBannerForCrossPromotion() {
    if (!IsBannerSharedWithCrossPromotion()) return;
    HideBannerAd();
    // A refreshing banner routine would bring it straight back.
    owner_.StopRoutine(bannerRoutine_);
    // A request still open was not hidden above, as no banner was visible yet; this flag makes its
    // success callback hide it.
    state_.overrideHideBannerAd = true;
    Engine::Log::Info("Hide");
}

// The banner is held back only for the scene whose panel showed: each new scene brings it back,
// and a panel that shows again hides it again.
void BannerAdPacer::UpdateBannerVisibility() {
    if (!IsBannerSharedWithCrossPromotion() || !state_.overrideHideBannerAd) return;
    // Cleared before the restart, because the routine ends without a request when it finds the
    // flag set.
    state_.overrideHideBannerAd = false;
    StartBannerRoutine();
    Engine::Log::Info("Show");
}
