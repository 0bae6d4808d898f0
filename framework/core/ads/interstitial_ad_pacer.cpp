/*
 * Keeps an interstitial loaded ahead of need and shows it once enough time has passed since the
 * last one. The loader routine picks a zone, requests it and waits until that advert was played or
 * its load failed. The show routine takes the ready advert, and clearing its flags lets the loader
 * go on. Shows and skipped turns are added up to choose between the plain and the video zone, so
 * both routines and the failure handling steer that choice through state_.
 */
#include "framework/core/ads/interstitial_ad_pacer.h"

#include "engine/core/log.h"
#include "framework/core/ads/ad_config_base.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/ads/ad_provider_calls.h"
#include "framework/core/analytics/analytics.h"
#include "framework/core/events/message_manager.h"
#include "framework/core/time/game_time.h"

bool InterstitialAdPacer::HasMultipleInterstitialZones() {
    return AdProviderCalls::Ask("HasMultipleInterstitialZones", false,
                                [](auto& p) { return p.HasMultipleInterstitialZones(); });
}

bool InterstitialAdPacer::IsVideoTurn(int interval, int count) {
    if (interval <= 0) return false;  // no alternation, and no division by zero
    // With an interval of 2, count 0 gives 1 and is no video, count 1 gives 2 and is one, so every
    // second turn is a video. With 3, the video turns are counts 2, 5, 8 and so on.
    return interval == count % interval + 1;
}

void InterstitialAdPacer::ReadInterval() {
    if (AdConfigBase* config = AdConfigBase::instance.Get()) {
        state_.interstitialAdInterval = config->GetInterstitialAdInterval();
    } else {
        Engine::Log::Warning("AdManager found no AdConfig; interstitials use the default interval");
        state_.interstitialAdInterval = AdConfigBase::INTERSTITIAL_AD_INTERVAL;
    }
}

// A positive extraSkipCount looks that many turns ahead without changing the counts.
bool InterstitialAdPacer::ShouldNextInterstitialAdBeVideo(int extraSkipCount) {
    if (!HasMultipleInterstitialZones()) return false;
    return IsVideoTurn(
        AdManager::SharedPacing().interstitialAdVideoInterval,
        state_.sessionInterstitialAdCount + state_.sessionInterstitialAdSkipCount + extraSkipCount);
}

// No handle is kept, so a second call would run another loader beside the first.
void InterstitialAdPacer::StartLoaderRoutine() {
    owner_.StartRoutine(InterstitialLoaderRoutine());
}

Engine::Routine InterstitialAdPacer::InterstitialLoaderRoutine() {
    if (!AdManager::AreAdsEnabled() || owner_.IsLessAggressiveAdsOn()) co_return;
    for (;;) {
        const std::string zone(ShouldNextInterstitialAdBeVideo(0)
                                   ? AdManager::INTERSTITIAL_VIDEO_ZONE
                                   : AdManager::INTERSTITIAL_ZONE);
        const float requestTime = GameTime::RealTimeSinceStart();
        RequestInterstitialAd(zone);
        // Waiting before the flags are checked keeps requests at least this far apart, even when a
        // load fails at once.
        co_await Engine::RealSeconds(AdManager::INTERSTITIAL_AD_LOAD_TRY_INTERVAL);
        while (state_.interstitialAdReady || state_.interstitialAdLoading ||
               state_.interstitialAdPlaying) {
            if (state_.interstitialAdLoading &&
                GameTime::RealTimeSinceStart() - requestTime >
                    AdManager::INTERSTITIAL_AD_LOAD_REQUEST_TIMEOUT) {
                Engine::Log::Warning(
                    "Interstitial load in zone \"{}\" had no answer in {} s; counted as failed",
                    zone, AdManager::INTERSTITIAL_AD_LOAD_REQUEST_TIMEOUT);
                OnInterstitialAdFailed();
                // With the load counted as failed, the loop condition is now false, so the outer
                // loop picks a zone again and requests at once.
                continue;
            }
            co_await Engine::NextFrame();
        }
    }
}

void InterstitialAdPacer::RequestInterstitialAd(const std::string& zone) {
    Analytics::OnInterstitialAdRequest();
    state_.interstitialAdReady = false;
    state_.interstitialAdLoading = true;
    // The number ties each answer to its request. If request 1 times out and request 2 is open, a
    // late answer to 1 no longer matches and is dropped.
    const int request = ++interstitialAdLoadRequest_;
    // The owner's handle tells whether this pacer is still there when the provider answers.
    const Engine::Ref<AdManager> owner(&owner_);
    auto loaded = [owner, this, request](const std::string& z, const AdHandle& handle) {
        if (!owner || !IsInterstitialAdLoadPending(request)) return;
        interstitialAdHandle_ = handle;
        currentInterstitialAdZone_ = z;
        state_.interstitialAdReady = true;
        state_.interstitialAdLoading = false;
        state_.currentInterstitialAdZoneTryCount = 0;
        Analytics::OnInterstitialAdLoad();
    };
    auto failed = [owner, this, request](const std::string&, AdError) {
        if (owner && IsInterstitialAdLoadPending(request)) OnInterstitialAdFailed();
    };
    // A provider that answered and then threw has already cleared the loading flag, so this
    // failure is ignored.
    if (!AdProviderCalls::Call("LoadInterstitialAd",
                               [&](auto& p) { p.LoadInterstitialAd(zone, loaded, failed); }))
        failed(zone, AdError::CRITICAL);
}

bool InterstitialAdPacer::IsInterstitialAdLoadPending(int request) const {
    return state_.interstitialAdLoading && request == interstitialAdLoadRequest_;
}

void InterstitialAdPacer::OnInterstitialAdFailed() {
    state_.interstitialAdReady = false;
    state_.interstitialAdLoading = false;
    ++state_.currentInterstitialAdZoneTryCount;
    // With a limit of 4, the fifth failure in a row switches zones; a successful load sets the
    // count back to 0.
    if (state_.currentInterstitialAdZoneTryCount > AdManager::MAX_INTERSTITIAL_AD_ZONE_TRY_COUNT &&
        HasMultipleInterstitialZones())
        SwitchInterstitialAdZone();
}

// Changes the next zone by adding skipped turns, leaving the count of shows alone. With an
// interval of 2, one skip moves from either kind to the other.
void InterstitialAdPacer::SwitchInterstitialAdZone() {
    if (ShouldNextInterstitialAdBeVideo(0)) {
        state_.sessionInterstitialAdSkipCount += 1;
    } else {
        int skip = 1;
        // Searches for the nearest video turn. With an interval of 3 and a count of 0, k = 1 gives
        // 2 and k = 2 gives 3, so two turns are skipped. If no turn matches, as with an interval
        // of 0, the skip stays 1.
        for (int k = 1; k <= 999; ++k) {
            if (ShouldNextInterstitialAdBeVideo(k)) {
                skip = k;
                break;
            }
        }
        state_.sessionInterstitialAdSkipCount += skip;
    }
    state_.currentInterstitialAdZoneTryCount = 0;
}

bool InterstitialAdPacer::ShouldShowInterstitialAd() {
    if (!AdManager::AreAdsEnabled() || owner_.IsLessAggressiveAdsOn()) return false;
    if (MessageManager::AskBool("IsBonusLevel")) return false;
    if (!state_.interstitialAdReady) return false;
    float interval = state_.interstitialAdInterval;
    // The extra after a rewarded advert takes precedence over the one for the first interstitial;
    // they are never added together.
    if (state_.rewardedAdInterstitialDisableActive)
        interval += AdManager::REWARDED_AD_INTERSTITIAL_DISABLE_EXTRA_DURATION;
    else if (state_.sessionInterstitialAdCount == 0)
        interval += AdManager::FIRST_INTERSTITIAL_AD_EXTRA_INTERVAL;
    return GetTimeSinceLastInterstitial() >= interval;
}

float InterstitialAdPacer::GetTimeSinceLastInterstitial() const {
    return GameTime::RealTimeSinceStart() - state_.interstitialTimerStart;
}

void InterstitialAdPacer::ShowIntersitialAd() {
    owner_.StartRoutine(InterstitialShowRoutine(false));
}

Engine::Routine InterstitialAdPacer::InterstitialShowRoutine(bool betweenLevels) {
    if (betweenLevels)
        co_await Engine::RealSeconds(AdManager::INTERSTITIAL_AD_BETWEEN_LEVELS_DELAY);
    Analytics::OnInterstitialAdStart();
    state_.rewardedAdInterstitialDisableActive = false;
    // Counted before the ready check, so a call without a loaded advert also moves the alternation
    // on.
    ++state_.sessionInterstitialAdCount;
    // Checked after the delay, because another show may have taken the advert meanwhile.
    if (!state_.interstitialAdReady) co_return;
    state_.interstitialAdReady = false;
    // Holds the loader back during play, so no new load replaces the zone and handle in use.
    state_.interstitialAdPlaying = true;
    AdProviderCalls::Call("ShowInterstitialAd", [this](auto& p) {
        p.ShowInterstitialAd(currentInterstitialAdZone_, interstitialAdHandle_);
    });
    co_await Engine::RealSeconds(AdManager::INTERSTITIAL_AD_PLAY_DURATION);
    state_.interstitialAdPlaying = false;
    // The interval to the next interstitial runs from the end of play, not from its start.
    state_.interstitialTimerStart = GameTime::RealTimeSinceStart();
}

void InterstitialAdPacer::OnGameSceneInit() {
    // The value -1 marks a timer that has not started yet.
    if (state_.interstitialTimerStart == -1.0f)
        // No interstitial within one interval of the first scene.
        state_.interstitialTimerStart = GameTime::RealTimeSinceStart();
    else if (gameStarted_ && ShouldShowInterstitialAd())  // no question asked after a mere restart
        owner_.StartRoutine(InterstitialShowRoutine(true));
    // Used up by each scene, so a later scene shows an interstitial only if the flag was set
    // again.
    gameStarted_ = false;
}

// A rewarded advert restarts the interstitial timer too, so a full interval follows it. The flag
// stays set until the next interstitial show begins.
void InterstitialAdPacer::OnRewardedAdShown() {
    state_.rewardedAdInterstitialDisableActive = true;
    state_.interstitialTimerStart = GameTime::RealTimeSinceStart();
}
