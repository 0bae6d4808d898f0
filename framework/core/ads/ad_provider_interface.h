#pragma once
// The game's advert adapter: it serves no real adverts, every request completes at once.
// An adapter for a real mediation service takes its place in the start-up scene.
#include <string_view>

#include "framework/core/ads/ad_provider_interface_base.h"

class AdProviderInterface final : public AdProviderInterfaceBase {
  public:
    static constexpr std::string_view ZONE_ID_UNDEFINED = "undefined";

    void LoadRewardedAd(const std::string& zoneName, LoadedCallback successCallback,
                        LoadFailedCallback failureCallback) override;
    void ShowRewardedAd(const std::string& zoneName, const std::string& internalZoneName,
                        ZoneCallback rewardCallback, ZoneCallback failureCallback,
                        ZoneCallback incompleteCallback, const AdHandle& data) override;
    void LoadInterstitialAd(const std::string& zoneName, LoadedCallback successCallback,
                            LoadFailedCallback failureCallback) override;
    void ShowInterstitialAd(const std::string& zoneName, const AdHandle& data) override;
    void ShowBannerAd(const std::string& zoneName, ZoneCallback successCallback,
                      LoadFailedCallback failureCallback) override;
    void HideBannerAd(const std::string& zoneName) override;
    std::string GetZoneId(const std::string& zoneName) override;
};
