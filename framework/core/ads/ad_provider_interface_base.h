#pragma once
// The seam between AdManager and whatever serves adverts. Callbacks carry the zone name first
// and must come on the main thread; a provider may call them from inside the request.
//
// A loaded advert comes back as an opaque handle that AdManager keeps and passes back
// unchanged when it shows that advert.
#include <any>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/core/ads/ad_error.h"
#include "framework/core/singleton/singleton.h"

class AdProviderInterfaceBase : public Engine::Component {
  public:
    using AdHandle = std::any;
    using LoadedCallback = std::function<void(const std::string& zone, const AdHandle& handle)>;
    using LoadFailedCallback = std::function<void(const std::string& zone, AdError error)>;
    using ZoneCallback = std::function<void(const std::string& zone)>;

    static inline Singleton::Instance<AdProviderInterfaceBase> instance;

    void Awake() override;

    // Called once, after the first rewarded loads were requested.
    virtual void Init() {}
    virtual void LoadRewardedAd(const std::string& zoneName, LoadedCallback successCallback,
                                LoadFailedCallback failureCallback) = 0;
    // Exactly one of reward, failure or incomplete answers each show.
    virtual void ShowRewardedAd(const std::string& zoneName, const std::string& internalZoneName,
                                ZoneCallback rewardCallback, ZoneCallback failureCallback,
                                ZoneCallback incompleteCallback, const AdHandle& data) = 0;
    virtual void LoadInterstitialAd(const std::string& zoneName, LoadedCallback successCallback,
                                    LoadFailedCallback failureCallback) = 0;
    virtual void ShowInterstitialAd(const std::string& zoneName, const AdHandle& data) = 0;
    // Success means the banner is visible.
    virtual void ShowBannerAd(const std::string& zoneName, ZoneCallback successCallback,
                              LoadFailedCallback failureCallback) = 0;
    virtual void HideBannerAd(const std::string& zoneName) = 0;
    virtual std::string GetZoneId(const std::string& zoneName) = 0;

    // Whether "interstitial-video" exists and alternates with "interstitial".
    virtual bool HasMultipleInterstitialZones() { return false; }
    // False switches AdManager to its less-aggressive mode.
    virtual bool IsAggressive() { return true; }
    // Seconds of the run before a banner may load in less-aggressive mode.
    virtual float GetNonAggressiveDelay() { return 180.0f; }
    virtual bool IsKillSwitchEnabled() { return true; }
    virtual bool RequiresManualBannerRefresh() { return false; }
    virtual float GetManualBannerRefreshInterval() { return 60.0f; }
    // True sends a rewarded request on although no zone is ready.
    virtual bool IsUserWaitingForRewardedAdOk() { return false; }
};
