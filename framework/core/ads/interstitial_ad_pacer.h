#pragma once
// Interstitials between levels: one is kept loaded, alternating with the video zone where the
// provider has one and switching zones after repeated failures, and one is shown at a scene
// start after a started race once the interval since the last has passed.
#include <string>

#include "engine/core/routine.h"
#include "framework/core/ads/ad_provider_interface_base.h"

class AdManager;

class InterstitialAdPacer {
  public:
    using AdHandle = AdProviderInterfaceBase::AdHandle;

    struct State {
        float interstitialAdInterval = 0.0f;
        int sessionInterstitialAdCount = 0;
        int sessionInterstitialAdSkipCount = 0;
        int currentInterstitialAdZoneTryCount = 0;
        bool interstitialAdReady = false;
        bool interstitialAdLoading = false;
        bool interstitialAdPlaying = false;
        float interstitialTimerStart = -1.0f;
        bool rewardedAdInterstitialDisableActive = false;
    };

    // The owner runs the pacer's routines and must outlive it.
    explicit InterstitialAdPacer(AdManager& owner) : owner_(owner) {}

    const State& state() const { return state_; }

    static bool HasMultipleInterstitialZones();
    // Whether the interstitial after `count` others (shown or skipped) is a video: every
    // `interval`-th is, and none when the interval is not positive.
    static bool IsVideoTurn(int interval, int count);

    // The interval between interstitials, from the advert configuration.
    void ReadInterval();
    void StartLoaderRoutine();
    void OnRaceStart() { gameStarted_ = true; }
    void OnGameSceneInit();
    // A rewarded advert was shown: the interval starts again from now.
    void OnRewardedAdShown();

    bool IsInterstitialAdReady() const { return state_.interstitialAdReady; }
    bool ShouldShowInterstitialAd();
    float GetTimeSinceLastInterstitial() const;
    bool ShouldNextInterstitialAdBeVideo(int extraSkipCount);
    void ShowIntersitialAd();

  private:
    Engine::Routine InterstitialLoaderRoutine();
    void RequestInterstitialAd(const std::string& zone);
    bool IsInterstitialAdLoadPending(int request) const;
    void OnInterstitialAdFailed();
    void SwitchInterstitialAdZone();
    Engine::Routine InterstitialShowRoutine(bool betweenLevels);

    AdManager& owner_;
    State state_;
    AdHandle interstitialAdHandle_;
    std::string currentInterstitialAdZone_;
    bool gameStarted_ = false;
    // Numbers the load requests: only the pending one's answer counts, so a request that was
    // given up cannot answer for the one after it.
    int interstitialAdLoadRequest_ = 0;
};
