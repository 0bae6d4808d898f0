#pragma once
// Decides when adverts are requested and shown, through a pacer for each kind: interstitials
// between levels, rewarded adverts on the player's request, and the banner. Every request goes
// through the provider in AdProviderInterfaceBase::instance; a provider that throws or answers
// twice is logged and never stops the game.
//
//   AdManager::instance->ShowRewardedAd("second-chance", [] { Revive(); }, [] { Restart(); });
//
// All waits use real time, so the game's time scale never slows the pacing.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/core/ads/ad_error.h"
#include "framework/core/ads/ad_provider_interface_base.h"
#include "framework/core/ads/ad_zone.h"
#include "framework/core/ads/banner_ad_pacer.h"
#include "framework/core/ads/interstitial_ad_pacer.h"
#include "framework/core/ads/rewarded_ad_pacer.h"
#include "framework/core/singleton/singleton.h"

class AdManager final : public Engine::Component {
  public:
    using AdError = ::AdError;
    using AdZone = ::AdZone;
    using AdHandle = AdProviderInterfaceBase::AdHandle;

    struct RewardedAdZoneState {
        enum class State : int32_t { IDLE = 0, LOADING = 1, READY = 2 };
        State state = State::IDLE;
        AdHandle loadedAdHandle;
        float loadStartTime = 0.0f;
    };

    static constexpr int DEFAULT_INTERSTITIAL_AD_VIDEO_INTERVAL = 2;
    static constexpr float INTERSTITIAL_AD_LOAD_TRY_INTERVAL = 5.0f;
    static constexpr float REWARDED_AD_LOAD_USER_TIMEOUT = 3.0f;
    static constexpr float REWARDED_AD_LOAD_TRY_INTERVAL = 5.5f;
    static constexpr float REWARDED_AD_LOAD_REQUEST_TIMEOUT = 20.0f;
    // An interstitial load still unanswered after this counts as failed, so one lost request
    // cannot stop interstitials for the rest of the run.
    static constexpr float INTERSTITIAL_AD_LOAD_REQUEST_TIMEOUT = REWARDED_AD_LOAD_REQUEST_TIMEOUT;
    static constexpr float BANNER_AD_LOAD_TRY_INTERVAL = 5.0f;
    static constexpr float REWARDED_AD_INTERSTITIAL_DISABLE_EXTRA_DURATION = 0.0f;
    static constexpr float FIRST_INTERSTITIAL_AD_EXTRA_INTERVAL = 0.0f;
    static constexpr int MAX_INTERSTITIAL_AD_ZONE_TRY_COUNT = 4;
    static constexpr std::string_view AD_ZONE_ID_UNDEFINED = "undefined";
    static constexpr int REWARDED_ZONE_COUNT = 3;
    // Before an interstitial between levels, so the new scene is in place behind it.
    static constexpr float INTERSTITIAL_AD_BETWEEN_LEVELS_DELAY = 0.3f;
    // How long an interstitial counts as playing after it was handed to the provider.
    static constexpr float INTERSTITIAL_AD_PLAY_DURATION = 0.5f;
    // After a rewarded show, when a zone still idle is loaded again without waiting for its poll.
    static constexpr float REWARDED_AD_RELOAD_DELAY = 0.3f;

    static constexpr std::string_view INTERSTITIAL_ZONE = "interstitial";
    static constexpr std::string_view INTERSTITIAL_VIDEO_ZONE = "interstitial-video";
    static constexpr std::string_view BANNER_ZONE = "banner";
    static constexpr std::string_view REMOTE_KILL_SWITCH_KEY = "ad_max";
    static constexpr std::string_view REMOTE_KILL_SWITCH_VALUE = "unlimited";

    static inline Singleton::Instance<AdManager> instance;

    // Pacing kept by the world across AdManagers: the internal rewarded zones in creation
    // order ("rewarded-1" .. "rewarded-3") and how often an interstitial is a video.
    struct Pacing {
        std::vector<std::pair<std::string, RewardedAdZoneState>> rewardedAdZoneStates;
        int interstitialAdVideoInterval = DEFAULT_INTERSTITIAL_AD_VIDEO_INTERVAL;
    };
    static Pacing& SharedPacing();

    void Awake() override;
    void Start() override;

    static bool AreAdsEnabled();
    static bool AreBannerAdsEnabled();
    bool IsLessAggressiveAdsOn();
    bool IsLessAggressiveAdsDelayOver();
    bool IsRewardedAdReady() { return rewarded_.IsRewardedAdReady(); }
    // `failureCallback` may be empty.
    void ShowRewardedAd(std::string zoneName, std::function<void()> successCallback,
                        std::function<void()> failureCallback = {}) {
        rewarded_.ShowRewardedAd(std::move(zoneName), std::move(successCallback),
                                 std::move(failureCallback));
    }
    // An interstitial now, without the between-levels delay.
    void ShowIntersitialAd() { interstitial_.ShowIntersitialAd(); }
    bool IsInterstitialAdReady() const { return interstitial_.IsInterstitialAdReady(); }
    bool ShouldShowInterstitialAd() { return interstitial_.ShouldShowInterstitialAd(); }
    float GetTimeSinceLastInterstitial() const {
        return interstitial_.GetTimeSinceLastInterstitial();
    }
    bool ShouldNextInterstitialAdBeVideo(int extraSkipCount) {
        return interstitial_.ShouldNextInterstitialAdBeVideo(extraSkipCount);
    }
    // The cross-promotion panel is on screen: on Google Play the banner gives way to it until
    // the next game scene.
    void HideBannerForCrossPromotion() { banner_.HideBannerForCrossPromotion(); }

    // "skip-level" -> SkipLevel: a "-" is dropped and raises the next character, the first
    // character is upper case, every other lower case.
    static std::string GetAdZoneNameCamelCase(std::string_view zoneId);
    static std::string GetRewardedZoneName(int number);
    // The text shown for a failed advert; empty for CRITICAL.
    static std::string_view GetAdErrorMessage(AdError error);
    // The state of an internal rewarded zone, or null for an unknown name.
    static RewardedAdZoneState* GetRewardedZoneState(std::string_view internalZoneName);

    // The pacers' state, for tests and diagnostics.
    const InterstitialAdPacer& interstitial() const { return interstitial_; }
    const BannerAdPacer& banner() const { return banner_; }

  private:
    void Init();
    void OnGameSceneInit();
    void OnRemoteConfigReceived();

    InterstitialAdPacer interstitial_{*this};
    RewardedAdPacer rewarded_{*this, interstitial_};
    BannerAdPacer banner_{*this};
};
