#include "framework/core/ads/ad_manager.h"

#include <cctype>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "framework/core/ads/ad_provider_calls.h"
#include "framework/core/analytics/analytics.h"
#include "framework/core/config/app.h"
#include "framework/core/events/analytics_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/remote_config/remote_config_manager.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/time/game_time.h"
#include "framework/core/ui/ui_manager_base.h"
#include "framework/core/utils/d_random.h"

namespace {

using State = AdManager::RewardedAdZoneState::State;

void CallCallback(const std::function<void()>& callback) {
    if (callback) callback();
}

}  // namespace

void AdManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void AdManager::Start() {
    if (ResourceManager* loading = ResourceManager::instance.Get())
        loading->AddToLoadingQueue(
            [self = Engine::Ref<AdManager>(this)] {
                if (AdManager* m = self.Get()) m->Init();
            },
            "AdManager");
    else
        Init();  // tests and tools without the start-up sequence
}

AdManager::Pacing& AdManager::SharedPacing() {
    return Singleton::WorldState<Pacing>();
}

void AdManager::Init() {
    AdZone::Add(std::string(INTERSTITIAL_ZONE));
    if (InterstitialAdPacer::HasMultipleInterstitialZones())
        AdZone::Add(std::string(INTERSTITIAL_VIDEO_ZONE));
    AdZone::Add(std::string(BANNER_ZONE));

    SharedPacing().rewardedAdZoneStates.clear();
    for (int i = 1; i <= REWARDED_ZONE_COUNT; ++i) {
        SharedPacing().rewardedAdZoneStates.emplace_back(GetRewardedZoneName(i),
                                                         RewardedAdZoneState{});
        StartRoutine(RewardedZonePollRoutine(GetRewardedZoneName(i)));
    }

    interstitial_.ReadInterval();

    AdProviderCalls::Call("Init", [](AdProviderInterfaceBase& p) { p.Init(); });

    interstitial_.StartLoaderRoutine();
    banner_.StartBannerRoutine();

    EventManager::AddListener<Events::Core::Init>(this, [this] { OnGameSceneInit(); });
    EventManager::AddListener<Events::Progression::Start>(this,
                                                          [this] { interstitial_.OnRaceStart(); });
    EventManager::AddListener<Events::Analytics::RemoteConfigReceived>(
        this, [this] { OnRemoteConfigReceived(); });
}

bool AdManager::AreAdsEnabled() {
    return App::AreAdsEnabled();
}
bool AdManager::AreBannerAdsEnabled() {
    return App::AreBannerAdsEnabled();
}

bool AdManager::IsLessAggressiveAdsOn() {
    return !AdProviderCalls::Ask("IsAggressive", true, [](auto& p) { return p.IsAggressive(); });
}

bool AdManager::IsLessAggressiveAdsDelayOver() {
    if (!IsLessAggressiveAdsOn()) return true;
    return RealTime() > AdProviderCalls::Ask("GetNonAggressiveDelay", 180.0f,
                                             [](auto& p) { return p.GetNonAggressiveDelay(); });
}

bool AdManager::IsRewardedAdReady() {
    if (!AreAdsEnabled()) return false;
    if (AdProviderCalls::Ask("IsUserWaitingForRewardedAdOk", false,
                             [](auto& p) { return p.IsUserWaitingForRewardedAdOk(); }))
        return true;
    for (const auto& [name, zone] : SharedPacing().rewardedAdZoneStates)
        if (zone.state == State::READY) return true;
    return false;
}

// --- Rewarded adverts ---

std::string AdManager::GetRewardedZoneName(int number) {
    return "rewarded-" + std::to_string(number);
}

AdManager::RewardedAdZoneState* AdManager::GetRewardedZoneState(std::string_view internalZoneName) {
    for (auto& [name, zone] : SharedPacing().rewardedAdZoneStates)
        if (name == internalZoneName) return &zone;
    return nullptr;
}

Engine::Routine AdManager::RewardedZonePollRoutine(std::string internalZoneName) {
    for (;;) {
        if (RewardedAdZoneState* zone = GetRewardedZoneState(internalZoneName)) {
            // A request the provider never answered is given up and issued again at once.
            if (zone->state == State::LOADING &&
                RealTime() - zone->loadStartTime > REWARDED_AD_LOAD_REQUEST_TIMEOUT)
                zone->state = State::IDLE;
            if (zone->state == State::IDLE) LoadRewardedZone(internalZoneName);
        }
        co_await Engine::RealSeconds(REWARDED_AD_LOAD_TRY_INTERVAL);
    }
}

void AdManager::LoadRewardedZone(const std::string& internalZoneName) {
    RewardedAdZoneState* zone = GetRewardedZoneState(internalZoneName);
    if (!zone) return;
    Analytics::OnRewardedAdRequest(GetAdZoneNameCamelCase(internalZoneName));
    zone->state = State::LOADING;
    zone->loadStartTime = RealTime();
    const Engine::Ref<AdManager> self(this);
    // Answers count only while the zone is loading, so a late or repeated answer cannot
    // spoil a zone that has moved on.
    auto loaded = [self, internalZoneName](const std::string&, const AdHandle& handle) {
        if (!self) return;
        RewardedAdZoneState* z = GetRewardedZoneState(internalZoneName);
        if (!z || z->state != State::LOADING) return;
        z->state = State::READY;
        z->loadedAdHandle = handle;
        Analytics::OnRewardedAdLoad(GetAdZoneNameCamelCase(internalZoneName));
    };
    auto failed = [self, internalZoneName](const std::string&, AdError) {
        if (!self) return;
        RewardedAdZoneState* z = GetRewardedZoneState(internalZoneName);
        if (z && z->state == State::LOADING) z->state = State::IDLE;
    };
    if (!AdProviderCalls::Call(
            "LoadRewardedAd", [&](auto& p) { p.LoadRewardedAd(internalZoneName, loaded, failed); }))
        failed(internalZoneName, AdError::CRITICAL);
}

void AdManager::ShowRewardedAd(std::string zoneName, std::function<void()> successCallback,
                               std::function<void()> failureCallback) {
    Analytics::OnRewardedAdStart(GetAdZoneNameCamelCase(zoneName));
    rewardedAdSuccessCallback = std::move(successCallback);
    rewardedAdFailureCallback = std::move(failureCallback);
    StartRoutine(RewardedShowRoutine(std::move(zoneName)));
}

Engine::Routine AdManager::RewardedShowRoutine(std::string zoneName) {
    bool waitingShown = false;
    if (!IsRewardedAdReady()) {
        InvokeMainUi("OnAdRequested");
        waitingShown = true;
    }
    const float waitStart = RealTime();
    for (;;) {
        co_await Engine::EndOfFrame();
        if (IsRewardedAdReady()) break;
        if (RealTime() - waitStart >= REWARDED_AD_LOAD_USER_TIMEOUT) {
            OnAdError(AdError::TRY_LATER);
            InvokeMainUi("OnAdRequestOver");
            CallCallback(rewardedAdFailureCallback);
            co_return;
        }
    }
    if (waitingShown) InvokeMainUi("OnAdRequestOver");

    std::vector<std::string> ready;
    for (const auto& [name, zone] : SharedPacing().rewardedAdZoneStates)
        if (zone.state == State::READY) ready.push_back(name);
    std::string internalZone(AD_ZONE_ID_UNDEFINED);
    AdHandle handle;
    if (!ready.empty()) {
        internalZone =
            ready[static_cast<size_t>(Utils::DRandom::Index(static_cast<int32_t>(ready.size())))];
        handle = GetRewardedZoneState(internalZone)->loadedAdHandle;
    }

    // One answer per show: whichever of the provider's callbacks comes first counts.
    auto answered = std::make_shared<bool>(false);
    const Engine::Ref<AdManager> self(this);
    auto once = [self, answered] {
        if (!self || *answered) return false;
        *answered = true;
        return true;
    };
    auto reward = [self, once](const std::string& zone) {
        if (once()) self->OnRewardedAdReward(zone);
    };
    auto fail = [self, once](const std::string&) {
        if (once()) self->OnRewardedAdFailed();
    };
    auto incomplete = [self, once](const std::string&) {
        if (once()) self->OnRewardedAdIncomplete();
    };
    if (!AdProviderCalls::Call("ShowRewardedAd", [&](auto& p) {
            p.ShowRewardedAd(zoneName, internalZone, reward, fail, incomplete, handle);
        }))
        fail(zoneName);  // a show that broke off is a failed view, not a hang
    if (RewardedAdZoneState* zone = GetRewardedZoneState(internalZone)) {
        zone->state = State::IDLE;
        zone->loadedAdHandle.reset();
    }

    co_await Engine::NextFrame();
    interstitial_.OnRewardedAdShown();

    co_await Engine::RealSeconds(REWARDED_AD_RELOAD_DELAY);
    if (RewardedAdZoneState* zone = GetRewardedZoneState(internalZone);
        zone && zone->state == State::IDLE)
        LoadRewardedZone(internalZone);
}

void AdManager::OnRewardedAdReward(const std::string& zone) {
    Analytics::OnRewardedAdFinish(GetAdZoneNameCamelCase(zone));
    CallCallback(rewardedAdSuccessCallback);
}

void AdManager::OnRewardedAdFailed() {
    CallCallback(rewardedAdFailureCallback);
}

void AdManager::OnRewardedAdIncomplete() {
    CallCallback(rewardedAdFailureCallback);
    OnAdError(AdError::WATCH_COMPLETELY);
}

// --- Scene starts ---

void AdManager::OnGameSceneInit() {
    interstitial_.OnGameSceneInit();
    banner_.UpdateBannerVisibility();
}

void AdManager::OnRemoteConfigReceived() {
    const std::string value =
        RemoteConfigManager::instance
            ? RemoteConfigManager::instance->GetConfig(REMOTE_KILL_SWITCH_KEY, "0")
            : std::string("0");
    if (value == REMOTE_KILL_SWITCH_VALUE &&
        AdProviderCalls::Ask("IsKillSwitchEnabled", true,
                             [](auto& p) { return p.IsKillSwitchEnabled(); })) {
        Engine::Log::Warning("Adverts were switched off remotely; quitting");
        Engine::Application::Quit();
    }
}

// --- Helpers ---

std::string_view AdManager::GetAdErrorMessage(AdError error) {
    switch (error) {
        case AdError::NO_INTERNET:
            return "No Internet connection";
        case AdError::TRY_LATER:
            return "Please try again later";
        case AdError::WATCH_COMPLETELY:
            return "Please watch the ad completely";
        case AdError::CRITICAL:
            return "";
    }
    return "";
}

void AdManager::OnAdError(AdError error) {
    UiManagerBase* ui = UiManagerBase::main.Get();
    if (!ui) {
        Engine::Log::Warning("No UI manager to show the advert message \"{}\"",
                             GetAdErrorMessage(error));
        return;
    }
    ui->Invoke("ShowMessage", {std::string(GetAdErrorMessage(error))});
}

void AdManager::InvokeMainUi(std::string_view method) {
    if (UiManagerBase* ui = UiManagerBase::main.Get())
        ui->Invoke(method);
    else
        Engine::Log::Warning("No UI manager for \"{}\"", method);
}

float AdManager::RealTime() {
    return GameTime::RealTimeSinceStart();
}

std::string AdManager::GetAdZoneNameCamelCase(std::string_view zoneId) {
    std::string out;
    out.reserve(zoneId.size());
    bool upper = true;
    for (char c : zoneId) {
        if (c == '-') {
            upper = true;
            continue;
        }
        const auto uc = static_cast<unsigned char>(c);
        out += static_cast<char>(upper ? std::toupper(uc) : std::tolower(uc));
        upper = false;
    }
    return out;
}

void RegisterAdManagerTypes() {
    Engine::Reflect::Component<AdManager>("AdManager");
}
