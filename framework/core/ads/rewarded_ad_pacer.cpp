/*
 * Keeps several rewarded advert zones loaded and turns a player's request into one shown advert
 * and one answer. A polling routine per zone moves it from IDLE to LOADING, and the provider's
 * load callbacks move it on to READY or back to IDLE. A show waits for readiness, draws a ready
 * zone at random, passes its handle to the provider and returns the zone to IDLE for reloading.
 * Zone states live in shared pacing data, so each wait or callback is followed by a fresh lookup
 * by name instead of the use of a kept pointer. StartZones must run first, as it creates the
 * entries the rest works on.
 */
#include "framework/core/ads/rewarded_ad_pacer.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/ads/ad_provider_calls.h"
#include "framework/core/ads/interstitial_ad_pacer.h"
#include "framework/core/analytics/analytics.h"
#include "framework/core/time/game_time.h"
#include "framework/core/ui/ui_manager_base.h"
#include "framework/core/utils/d_random.h"

namespace {

using State = AdManager::RewardedAdZoneState::State;
using AdHandle = AdManager::AdHandle;

// The failure callback may be empty, and calling an empty std::function throws
// std::bad_function_call.
void CallCallback(const std::function<void()>& callback) {
    if (callback) callback();
}

float RealTime() {
    return GameTime::RealTimeSinceStart();
}

// Without a UI manager the message goes to the log, so callers need no check of their own.
void ShowAdError(AdError error) {
    UiManagerBase* ui = UiManagerBase::main.Get();
    if (!ui) {
        Engine::Log::Warning("No UI manager to show the advert message \"{}\"",
                             AdManager::GetAdErrorMessage(error));
        return;
    }
    ui->Invoke("ShowMessage", {std::string(AdManager::GetAdErrorMessage(error))});
}

void InvokeMainUi(std::string_view method) {
    if (UiManagerBase* ui = UiManagerBase::main.Get())
        ui->Invoke(method);
    else
        Engine::Log::Warning("No UI manager for \"{}\"", method);
}

}  // namespace

// Call this once per owner, since each call starts a new set of polling routines. Each entry is
// added before its routine starts, so the first poll finds it.
void RewardedAdPacer::StartZones() {
    auto& zones = AdManager::SharedPacing().rewardedAdZoneStates;
    zones.clear();
    for (int i = 1; i <= AdManager::REWARDED_ZONE_COUNT; ++i) {
        zones.emplace_back(AdManager::GetRewardedZoneName(i), AdManager::RewardedAdZoneState{});
        owner_.StartRoutine(RewardedZonePollRoutine(AdManager::GetRewardedZoneName(i)));
    }
}

// The provider can declare that the player may wait for an advert; that counts as ready even when
// no zone is loaded, so a caller must cope with an empty set of ready zones.
bool RewardedAdPacer::IsRewardedAdReady() {
    if (!AdManager::AreAdsEnabled()) return false;
    if (AdProviderCalls::Ask("IsUserWaitingForRewardedAdOk", false,
                             [](auto& p) { return p.IsUserWaitingForRewardedAdOk(); }))
        return true;
    for (const auto& [name, zone] : AdManager::SharedPacing().rewardedAdZoneStates)
        if (zone.state == State::READY) return true;
    return false;
}

// The name is taken by value because the coroutine outlives the temporary string it is started
// with.
Engine::Routine RewardedAdPacer::RewardedZonePollRoutine(std::string internalZoneName) {
    for (;;) {
        if (auto* zone = AdManager::GetRewardedZoneState(internalZoneName)) {
            // A request the provider never answered is given up and issued again at once.
            if (zone->state == State::LOADING &&
                RealTime() - zone->loadStartTime > AdManager::REWARDED_AD_LOAD_REQUEST_TIMEOUT)
                zone->state = State::IDLE;
            // A failed load also comes back as IDLE, but is only picked up on the next pass, so
            // the try interval spaces the retries.
            if (zone->state == State::IDLE) LoadRewardedZone(internalZoneName);
        }
        co_await Engine::RealSeconds(AdManager::REWARDED_AD_LOAD_TRY_INTERVAL);
    }
}

void RewardedAdPacer::LoadRewardedZone(const std::string& internalZoneName) {
    auto* zone = AdManager::GetRewardedZoneState(internalZoneName);
    if (!zone) return;
    Analytics::OnRewardedAdRequest(AdManager::GetAdZoneNameCamelCase(internalZoneName));
    // LOADING must be set before the provider is called: it may answer inside the call, and both
    // callbacks ignore a zone that is not loading.
    zone->state = State::LOADING;
    zone->loadStartTime = RealTime();
    // The callbacks can arrive after the owner is gone, so they hold a checkable reference and
    // test it first.
    const Engine::Ref<AdManager> owner(&owner_);
    // Answers count only while the zone is loading, so a late or repeated answer cannot
    // spoil a zone that has moved on.
    auto loaded = [owner, internalZoneName](const std::string&, const AdHandle& handle) {
        if (!owner) return;
        auto* z = AdManager::GetRewardedZoneState(internalZoneName);
        if (!z || z->state != State::LOADING) return;
        z->state = State::READY;
        z->loadedAdHandle = handle;
        Analytics::OnRewardedAdLoad(AdManager::GetAdZoneNameCamelCase(internalZoneName));
    };
    auto failed = [owner, internalZoneName](const std::string&, AdError) {
        if (!owner) return;
        auto* z = AdManager::GetRewardedZoneState(internalZoneName);
        if (z && z->state == State::LOADING) z->state = State::IDLE;
    };
    // When the call does not go through, the failure is delivered by hand, so the zone need not
    // sit in LOADING until the timeout. If an answer has already arrived, this changes nothing.
    if (!AdProviderCalls::Call(
            "LoadRewardedAd", [&](auto& p) { p.LoadRewardedAd(internalZoneName, loaded, failed); }))
        failed(internalZoneName, AdError::CRITICAL);
}

// The callbacks are stored before the routine starts, because it reads them from the members on
// timeout and on the provider's answer. The Start event counts the request, so it is sent even if
// the wait then times out.
void RewardedAdPacer::ShowRewardedAd(std::string zoneName, std::function<void()> successCallback,
                                     std::function<void()> failureCallback) {
    Analytics::OnRewardedAdStart(AdManager::GetAdZoneNameCamelCase(zoneName));
    rewardedAdSuccessCallback_ = std::move(successCallback);
    rewardedAdFailureCallback_ = std::move(failureCallback);
    owner_.StartRoutine(RewardedShowRoutine(std::move(zoneName)));
}

Engine::Routine RewardedAdPacer::RewardedShowRoutine(std::string zoneName) {
    bool waitingShown = false;
    if (!IsRewardedAdReady()) {
        InvokeMainUi("OnAdRequested");
        waitingShown = true;
    }
    const float waitStart = RealTime();
    for (;;) {
        // At least one end of frame passes before showing, even when an advert is ready at once.
        // Readiness is tested before the timeout, so an advert that arrives on the last frame is
        // still shown.
        co_await Engine::EndOfFrame();
        if (IsRewardedAdReady()) break;
        if (RealTime() - waitStart >= AdManager::REWARDED_AD_LOAD_USER_TIMEOUT) {
            ShowAdError(AdError::TRY_LATER);
            InvokeMainUi("OnAdRequestOver");
            CallCallback(rewardedAdFailureCallback_);
            co_return;
        }
    }
    if (waitingShown) InvokeMainUi("OnAdRequestOver");

    // This list is empty when only the provider's waiting flag made the request ready; the show
    // then goes out with the undefined zone and an empty handle. With zones 1 and 3 ready, the
    // index is drawn for a size of 2 and picks either.
    std::vector<std::string> ready;
    for (const auto& [name, zone] : AdManager::SharedPacing().rewardedAdZoneStates)
        if (zone.state == State::READY) ready.push_back(name);
    std::string internalZone(AdManager::AD_ZONE_ID_UNDEFINED);
    AdHandle handle;
    if (!ready.empty()) {
        internalZone =
            ready[static_cast<size_t>(Utils::DRandom::Index(static_cast<int32_t>(ready.size())))];
        handle = AdManager::GetRewardedZoneState(internalZone)->loadedAdHandle;
    }

    // One answer per show: whichever of the provider's callbacks comes first counts.
    auto answered = std::make_shared<bool>(false);
    const Engine::Ref<AdManager> owner(&owner_);
    // The flag is shared through a pointer because each callback holds its own copy of this
    // lambda. The callbacks touch `this` only after the owner has been found alive here.
    auto once = [owner, answered] {
        if (!owner || *answered) return false;
        *answered = true;
        return true;
    };
    auto reward = [this, once](const std::string& zone) {
        if (once()) OnRewardedAdReward(zone);
    };
    auto fail = [this, once](const std::string&) {
        if (once()) OnRewardedAdFailed();
    };
    auto incomplete = [this, once](const std::string&) {
        if (once()) OnRewardedAdIncomplete();
    };
    if (!AdProviderCalls::Call("ShowRewardedAd", [&](auto& p) {
            p.ShowRewardedAd(zoneName, internalZone, reward, fail, incomplete, handle);
        }))
        fail(zoneName);  // a show that broke off is a failed view, not a hang
    // The handle is spent whatever the outcome, so the zone is emptied as soon as the show call
    // returns, without waiting for the player to finish.
    if (auto* zone = AdManager::GetRewardedZoneState(internalZone)) {
        zone->state = State::IDLE;
        zone->loadedAdHandle.reset();
    }

    co_await Engine::NextFrame();
    interstitial_.OnRewardedAdShown();

    co_await Engine::RealSeconds(AdManager::REWARDED_AD_RELOAD_DELAY);
    // The polling routine may have reloaded the zone during the delay; a second request is issued
    // only if it is still IDLE.
    if (auto* zone = AdManager::GetRewardedZoneState(internalZone);
        zone && zone->state == State::IDLE)
        LoadRewardedZone(internalZone);
}

void RewardedAdPacer::OnRewardedAdReward(const std::string& zone) {
    Analytics::OnRewardedAdFinish(AdManager::GetAdZoneNameCamelCase(zone));
    CallCallback(rewardedAdSuccessCallback_);
}

void RewardedAdPacer::OnRewardedAdFailed() {
    CallCallback(rewardedAdFailureCallback_);
}

// A view broken off early earns nothing: it runs the same failure callback as a failed show, then
// also tells the player why.
void RewardedAdPacer::OnRewardedAdIncomplete() {
    CallCallback(rewardedAdFailureCallback_);
    ShowAdError(AdError::WATCH_COMPLETELY);
}
