#pragma once
// Rewarded adverts on the player's request: each internal zone ("rewarded-1" ..) is polled and
// kept loaded, a request waits a few seconds for one to be ready, and the shown zone is drawn
// among the ready ones. The zones' states are the world's (AdManager::SharedPacing()).
#include <functional>
#include <string>

#include "engine/core/routine.h"

class AdManager;
class InterstitialAdPacer;

class RewardedAdPacer {
  public:
    // The owner runs the pacer's routines and must outlive it; a shown rewarded advert restarts
    // the interstitial interval.
    RewardedAdPacer(AdManager& owner, InterstitialAdPacer& interstitial)
        : owner_(owner), interstitial_(interstitial) {}

    // Sets up the internal zones and starts polling each.
    void StartZones();
    bool IsRewardedAdReady();
    // `failureCallback` may be empty.
    void ShowRewardedAd(std::string zoneName, std::function<void()> successCallback,
                        std::function<void()> failureCallback);

  private:
    Engine::Routine RewardedZonePollRoutine(std::string internalZoneName);
    void LoadRewardedZone(const std::string& internalZoneName);
    Engine::Routine RewardedShowRoutine(std::string zoneName);
    void OnRewardedAdReward(const std::string& zone);
    void OnRewardedAdFailed();
    void OnRewardedAdIncomplete();

    AdManager& owner_;
    InterstitialAdPacer& interstitial_;
    std::function<void()> rewardedAdSuccessCallback_;
    std::function<void()> rewardedAdFailureCallback_;
};
