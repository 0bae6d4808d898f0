/*
 * Answers load, reward and banner requests by running the success callback before the request
 * returns, so a caller must have its own state ready beforehand. The failure and incomplete
 * callbacks are never used.
 */
#include "framework/core/ads/ad_provider_interface.h"

#include "engine/assets/reflection.h"

void AdProviderInterface::LoadRewardedAd(const std::string& zoneName,
                                         LoadedCallback successCallback, LoadFailedCallback) {
    // An empty handle is enough, because both show methods here ignore the handle passed back to
    // them.
    if (successCallback) successCallback(zoneName, AdHandle{});
}

void AdProviderInterface::ShowRewardedAd(const std::string& zoneName, const std::string&,
                                         ZoneCallback rewardCallback, ZoneCallback, ZoneCallback,
                                         const AdHandle&) {
    if (rewardCallback) rewardCallback(zoneName);
}

void AdProviderInterface::LoadInterstitialAd(const std::string& zoneName,
                                             LoadedCallback successCallback, LoadFailedCallback) {
    if (successCallback) successCallback(zoneName, AdHandle{});
}

// An interstitial show has no callback to answer; InterstitialAdPacer times the play itself.
void AdProviderInterface::ShowInterstitialAd(const std::string&, const AdHandle&) {}

void AdProviderInterface::ShowBannerAd(const std::string& zoneName, ZoneCallback successCallback,
                                       LoadFailedCallback) {
    if (successCallback) successCallback(zoneName);
}

void AdProviderInterface::HideBannerAd(const std::string&) {}

// Known zones and unknown names alike: this adapter has no ids to give.
std::string AdProviderInterface::GetZoneId(const std::string&) {
    // Returns the same text as AdManager::AD_ZONE_ID_UNDEFINED.
    return std::string(ZONE_ID_UNDEFINED);
}

void RegisterAdProviderInterfaceTypes() {
    Engine::Reflect::Component<AdProviderInterface>("AdProviderInterface");
}
