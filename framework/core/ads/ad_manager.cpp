/*
 * Sets up the adverts and passes game events on to the parts that handle them. Start queues Init
 * with the resource manager, or runs it directly when there is none. Init registers the zones,
 * initialises the providers, starts the interstitial and banner routines, and then listens for
 * scene starts, race starts and remote configuration. The remaining methods answer questions about
 * pacing, zones and error texts.
 */
#include "framework/core/ads/ad_manager.h"

#include <cctype>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "framework/core/ads/ad_provider_calls.h"
#include "framework/core/config/app.h"
#include "framework/core/events/analytics_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/remote_config/remote_config_manager.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/time/game_time.h"

void AdManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void AdManager::Start() {
    if (ResourceManager* loading = ResourceManager::instance.Get())
        loading->AddToLoadingQueue(
            [self = Engine::Ref<AdManager>(this)] {
                // The queue may run this later, so the manager is held by a reference that is
                // checked first; if it has gone, Init is skipped.
                if (AdManager* m = self.Get()) m->Init();
            },
            "AdManager");
    else
        Init();  // tests and tools without the start-up sequence
}

// The pacing state belongs to the world rather than to this component, so it is reached through
// here instead of through a member.
AdManager::Pacing& AdManager::SharedPacing() {
    return Singleton::WorldState<Pacing>();
}

void AdManager::Init() {
    // Zones and the interval are set before the providers' Init, and the loader and banner
    // routines start only after it.
    AdZone::Add(std::string(INTERSTITIAL_ZONE));
    if (InterstitialAdPacer::HasMultipleInterstitialZones())
        AdZone::Add(std::string(INTERSTITIAL_VIDEO_ZONE));
    AdZone::Add(std::string(BANNER_ZONE));

    rewarded_.StartZones();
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

// With aggressive adverts there is no delay to wait for. Otherwise the real time since start must
// exceed the provider's delay: with 180 seconds, it is still false at exactly 180.
bool AdManager::IsLessAggressiveAdsDelayOver() {
    if (!IsLessAggressiveAdsOn()) return true;
    return GameTime::RealTimeSinceStart() >
           AdProviderCalls::Ask("GetNonAggressiveDelay", 180.0f,
                                [](auto& p) { return p.GetNonAggressiveDelay(); });
}

// --- Rewarded zones ---

std::string AdManager::GetRewardedZoneName(int number) {
    return "rewarded-" + std::to_string(number);
}

// Returns a pointer into the shared state, so changes made through it are seen by other users.
// Null means that no zone has that name.
AdManager::RewardedAdZoneState* AdManager::GetRewardedZoneState(std::string_view internalZoneName) {
    for (auto& [name, zone] : SharedPacing().rewardedAdZoneStates)
        if (name == internalZoneName) return &zone;
    return nullptr;
}

// --- Scene starts ---

void AdManager::OnGameSceneInit() {
    interstitial_.OnGameSceneInit();
    banner_.UpdateBannerVisibility();
}

// Without a remote config manager the value is taken as "0". Quitting needs both the matching
// value and a yes from the provider query.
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
        // Has no text for the player, so callers must be ready for an empty message.
        case AdError::CRITICAL:
            return "";
    }
    // Reached only by a number outside the enum, such as one cast from an integer.
    return "";
}

// Drops the hyphens and capitalises the character after each: "rewarded-1" becomes "Rewarded1" and
// "my-ZONE" becomes "MyZone". Repeated hyphens act as one, and an empty id gives an empty name.
std::string AdManager::GetAdZoneNameCamelCase(std::string_view zoneId) {
    std::string out;
    out.reserve(zoneId.size());
    bool upper = true;
    for (char c : zoneId) {
        if (c == '-') {
            upper = true;
            continue;
        }
        // The character functions are undefined for negative values, which a plain char can hold.
        const auto uc = static_cast<unsigned char>(c);
        out += static_cast<char>(upper ? std::toupper(uc) : std::tolower(uc));
        upper = false;
    }
    return out;
}

void RegisterAdManagerTypes() {
    Engine::Reflect::Component<AdManager>("AdManager");
}
