/*
 * Turns game happenings into analytics events and sends them to the platform's analytics service.
 * Races become progression events, gem changes resource events, and nearly everything else a
 * design event whose name is joined from parts with colons. Start subscribes to the race events
 * and queues Init, which passes on the settings, starts the A/B test once the service reports back
 * and routes preference changes here. The level id stored at a race's start is reused for its
 * result. The gem currency and item type appear both in the settings and in the events, so both
 * sides use the same constants.
 */
#include "framework/core/analytics/analytics.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "framework/core/analytics/analytics_extensions_base.h"
#include "framework/core/config/data_asset_field.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/preferences/preference_change_report.h"
#include "framework/core/remote_config/ab_test.h"
#include "framework/core/startup/resource_manager.h"

namespace {

// Returns an empty string when no extension is present; OnRaceResult reads an empty id as not
// known yet.
std::string CurrentLevelId() {
    return AnalyticsExtensionsBase::instance
               ? AnalyticsExtensionsBase::instance->GetCurrentLevelId()
               : std::string();
}

void SendProgression(Engine::ProgressionStatus status, std::string levelId) {
    Engine::Platform::analytics().Send(
        Engine::AnalyticsEvent::Progression(status, std::move(levelId)));
}

void SendDesign(std::string name, float value) {
    Engine::Platform::analytics().Send(Engine::AnalyticsEvent::Design(std::move(name), value));
}

// {"GUI", "Button", "Play"} gives "GUI:Button:Play". The colon is added only once the name has
// text, so an empty first part leaves no leading colon, but an empty middle part gives two in a
// row: {"A", "", "B"} becomes "A::B".
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string name;
    for (std::string_view part : parts) {
        if (!name.empty()) name += ':';
        name += part;
    }
    return name;
}

// The value is 1 so that summing the events counts them. A step "Load" for zone "X" is sent as
// "Monetization:RewardedAd:X:Load".
void SendRewarded(std::string_view zoneName, std::string_view step) {
    SendDesign(Join({"Monetization", "RewardedAd", zoneName, step}), 1.0f);
}

// The direction is carried by the flow, not by the sign of the amount. The amount is sent as a
// float, which holds whole numbers exactly up to 16,777,216.
void SendGems(Engine::ResourceFlow flow, int32_t amount, std::string_view itemId) {
    Engine::Platform::analytics().Send(Engine::AnalyticsEvent::Resource(
        flow, std::string(Analytics::GEM_CURRENCY), static_cast<float>(amount),
        std::string(Analytics::GEM_ITEM_TYPE), std::string(itemId)));
}

}  // namespace

void Analytics::Start() {
    using namespace Events::Progression;
    // The full name is needed: inside this class a plain Start means the member function, which
    // hides the event type brought in by the using directive. Win and Fail can stay short.
    EventManager::AddListener<Events::Progression::Start>(this, [this] { OnRaceStart(); });
    EventManager::AddListener<Win>(this, [this] { OnRaceResult(true); });
    EventManager::AddListener<Fail>(this, [this] { OnRaceResult(false); });
    // The listeners are already in place here, so race events are still handled without a
    // ResourceManager, but Init is never queued.
    if (!ResourceManager::instance) {
        Engine::Log::Error("Analytics: no ResourceManager to run its start-up work");
        return;
    }
    // The queue may run this later, so the reference is checked in case the component has gone by
    // then.
    ResourceManager::instance->AddToLoadingQueue(
        [self = Engine::Ref<Analytics>(this)] {
            if (self) self->Init();
        },
        "Analytics", true);
}

Engine::AnalyticsSettings Analytics::MakeSettings(const AnalyticsConfig& config) {
    Engine::AnalyticsSettings s;
    // Every custom dimension is given the same list, the group names of all variants with both
    // ends of the id range included, so any of them can carry the A/B group.
    for (auto& values : s.customDimensionValues)
        for (int32_t id = AbTest::MIN_VARIANT_ID; id <= AbTest::MAX_VARIANT_ID; ++id)
            values.push_back(AbTest::GetGroupName(id));
    s.resourceCurrencies = {std::string(GEM_CURRENCY)};
    s.resourceItemTypes = {std::string(GEM_ITEM_TYPE)};
    s.collectorUrl = config.collectorUrl;
    s.remoteConfigUrl = config.remoteConfigUrl;
    s.uploadBatchSize = config.uploadBatchSize;
    s.uploadIntervalSeconds = config.uploadIntervalSeconds;
    // The clamp turns zero or a negative size into 1 KB; without it a negative value would wrap to
    // a huge unsigned one. Widening before the multiplication keeps large settings from
    // overflowing int: 256 becomes 262144 bytes.
    s.logRotateBytes = static_cast<uint64_t>(std::max(config.logRotateKilobytes, 1)) * 1024;
    s.logFilesKept = config.logFilesKept;
    return s;
}

void Analytics::Init() {
    const AnalyticsConfig defaults;
    // Without a config asset the struct's own defaults are used. The A/B test is started from the
    // completion callback rather than after this call, so it does not run ahead of the service,
    // and its instance is looked up only at that moment.
    Engine::Platform::analytics().Initialize(MakeSettings(config ? *config : defaults), [] {
        if (AbTest::instance) AbTest::instance->Initialize();
    });
    // The sink captures nothing and calls a static method, so it does not depend on this object's
    // lifetime.
    PreferenceChangeReport::SetSink([](std::string_view preference, std::string_view value) {
        OnPreferenceChange(preference, value);
    });
}

// The id is read once and kept, so that the start and the result of a race are reported under the
// same level.
void Analytics::OnRaceStart() {
    currentLevelId = CurrentLevelId();
    SendProgression(Engine::ProgressionStatus::Start, currentLevelId);
}

// The lookup serves a result that has no stored id, for example when no start was seen. The id is
// not cleared afterwards; the next start overwrites it.
void Analytics::OnRaceResult(bool won) {
    // The race's own id: a win may already have moved the level number on.
    if (currentLevelId.empty()) currentLevelId = CurrentLevelId();
    SendProgression(won ? Engine::ProgressionStatus::Complete : Engine::ProgressionStatus::Fail,
                    currentLevelId);
}

// The overloads differ only in how many name parts they take, one to four, and leave the joining
// to Join.
void Analytics::SendCustomEvent(std::string_view dimension1, float value) {
    SendDesign(Join({dimension1}), value);
}

void Analytics::SendCustomEvent(std::string_view dimension1, std::string_view dimension2,
                                float value) {
    SendDesign(Join({dimension1, dimension2}), value);
}

void Analytics::SendCustomEvent(std::string_view dimension1, std::string_view dimension2,
                                std::string_view dimension3, float value) {
    SendDesign(Join({dimension1, dimension2, dimension3}), value);
}

void Analytics::SendCustomEvent(std::string_view dimension1, std::string_view dimension2,
                                std::string_view dimension3, std::string_view dimension4,
                                float value) {
    SendDesign(Join({dimension1, dimension2, dimension3, dimension4}), value);
}

void Analytics::OnButtonPressed(std::string_view name) {
    SendCustomEvent("GUI", "Button", name);
}
// The time goes into the value and not the name, so all reports for one screen share one event
// name.
void Analytics::AddScreenTime(std::string_view name, float time) {
    SendCustomEvent("GUI", "ScreenTime", name, time);
}
void Analytics::OnShare() {
    SendCustomEvent("Social", "Share");
}
void Analytics::OnInstagram() {
    SendCustomEvent("Social", "Instagram");
}

void Analytics::OnPreferenceChange(std::string_view preference, bool state) {
    SendCustomEvent("Preferences", preference, state ? "On" : "Off");
}

// Pass a string_view or std::string here: a bare string literal would select the bool overload,
// because pointer to bool is a standard conversion and wins over building a string_view.
void Analytics::OnPreferenceChange(std::string_view preference, std::string_view value) {
    SendCustomEvent("Preferences", preference, value);
}

// In the rewarded pacer, Request and Load follow each load of a zone, while Start and Finish
// follow the player's view. The counts need not match: a failed load sends a Request without a
// Load, and Finish is sent only when the reward is given.
void Analytics::OnRewardedAdRequest(std::string_view zoneName) {
    SendRewarded(zoneName, "Request");
}
void Analytics::OnRewardedAdLoad(std::string_view zoneName) {
    SendRewarded(zoneName, "Load");
}
void Analytics::OnRewardedAdStart(std::string_view zoneName) {
    SendRewarded(zoneName, "Start");
}
void Analytics::OnRewardedAdFinish(std::string_view zoneName) {
    SendRewarded(zoneName, "Finish");
}
// Interstitial events carry no zone, so the normal and the video zone are counted together.
void Analytics::OnInterstitialAdRequest() {
    SendCustomEvent("Monetization", "InterstitialAd", "Request");
}
void Analytics::OnInterstitialAdLoad() {
    SendCustomEvent("Monetization", "InterstitialAd", "Load");
}
void Analytics::OnInterstitialAdStart() {
    SendCustomEvent("Monetization", "InterstitialAd", "Start");
}

void Analytics::OnError(std::string_view message) {
    Engine::Platform::analytics().Send(
        Engine::AnalyticsEvent::Error(Engine::ErrorSeverity::Error, std::string(message)));
}

// A source that GetItemId does not know yields an empty id, and the earning is then not reported.
void Analytics::OnEarnGems(int32_t amount, GemSource source) {
    std::string_view itemId = GetItemId(source);
    if (!itemId.empty()) SendGems(Engine::ResourceFlow::Source, amount, itemId);
}

// Spending on a skin is the one sink reported; any other value is ignored without a log entry.
void Analytics::OnSpendGems(int32_t amount, GemSink sink) {
    if (sink == GemSink::SKIN) SendGems(Engine::ResourceFlow::Sink, amount, "Skin");
}

// The switch has no default case, so compilers that check enum switches can point out a source
// added without an id. Such a value falls through to the empty result.
std::string_view Analytics::GetItemId(GemSource source) {
    switch (source) {
        case GemSource::IAP:
            return "IAP";
        case GemSource::LEVEL_REWARD:
            return "LevelReward";
        case GemSource::CHALLENGE_REWARD:
            return "ChallengeReward";
        case GemSource::BONUS:
            return "Bonus";
        case GemSource::BONUS_AD:
            return "BonusAd";
        case GemSource::AD:
            return "Ad";
        case GemSource::CHEST:
            return "Chest";
        case GemSource::SOCIAL:
            return "Social";
        case GemSource::ROULETTE:
            return "Roulette";
    }
    return {};
}

void RegisterAnalyticsTypes() {
    Engine::Reflect::Struct<AnalyticsConfig>("AnalyticsConfig")
        .Field("collectorUrl", &AnalyticsConfig::collectorUrl)
        .Field("remoteConfigUrl", &AnalyticsConfig::remoteConfigUrl)
        .Field("uploadBatchSize", &AnalyticsConfig::uploadBatchSize)
        .Field("uploadIntervalSeconds", &AnalyticsConfig::uploadIntervalSeconds)
        .Field("logRotateKilobytes", &AnalyticsConfig::logRotateKilobytes)
        .Field("logFilesKept", &AnalyticsConfig::logFilesKept);
    // The config is read through ReadDataAsset and may stay unset, in which case Init falls back
    // to the defaults.
    Engine::Reflect::Component<Analytics>("Analytics")
        .Field("config", &Analytics::config, ReadDataAsset<AnalyticsConfig>);
}
