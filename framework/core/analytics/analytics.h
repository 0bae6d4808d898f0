#pragma once
// The one front through which the game sends analytics: every event name the game reports is
// built here, so reports built on them stay stable. Events go to the platform's facility,
// which the component starts in its loading-queue item (declaring the custom dimensions and
// letting AbTest set them before any event); it turns each race's start and result into
// progression events under the level id of AnalyticsExtensionsBase. In the start-up scene:
//   {"type": "Analytics", "config": "Config/AnalyticsConfig"}
//
//   Analytics::OnEarnGems(50, Analytics::GemSource::SOCIAL);
//   Analytics::OnRewardedAdStart("SecondChance");   // Monetization:RewardedAd:SecondChance:Start
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/platform/analytics_settings.h"
#include "framework/core/analytics/analytics_config.h"

class Analytics final : public Engine::Component {
  public:
    enum class GemSource : int32_t {
        IAP = 0,
        LEVEL_REWARD = 1,
        CHALLENGE_REWARD = 2,
        BONUS = 3,
        BONUS_AD = 4,
        AD = 5,
        CHEST = 6,
        SOCIAL = 7,
        ROULETTE = 8,
    };
    enum class GemSink : int32_t { SKIN = 0 };

    static constexpr std::string_view GEM_CURRENCY = "Gem";
    static constexpr std::string_view GEM_ITEM_TYPE = "Default";

    std::shared_ptr<const AnalyticsConfig> config;

    void Start() override;

    // What the facility is told: Group_01 to Group_20 for each dimension, the gem currency
    // and item type, and the configured addresses.
    static Engine::AnalyticsSettings MakeSettings(const AnalyticsConfig& config);

    // Design events: the dimensions joined by ":".
    static void SendCustomEvent(std::string_view dimension1, float value = 1.0f);
    static void SendCustomEvent(std::string_view dimension1, std::string_view dimension2,
                                float value = 1.0f);
    static void SendCustomEvent(std::string_view dimension1, std::string_view dimension2,
                                std::string_view dimension3, float value = 1.0f);
    static void SendCustomEvent(std::string_view dimension1, std::string_view dimension2,
                                std::string_view dimension3, std::string_view dimension4,
                                float value = 1.0f);

    static void OnButtonPressed(std::string_view name);
    static void AddScreenTime(std::string_view name, float time);
    static void OnShare();
    static void OnInstagram();
    static void OnPreferenceChange(std::string_view preference, bool state);
    static void OnPreferenceChange(std::string_view preference, std::string_view value);
    // Keeps a text value from being taken for a switch.
    static void OnPreferenceChange(std::string_view preference, const char* value) {
        OnPreferenceChange(preference, std::string_view(value));
    }

    // Zone names are sent as given; the advert code camel-cases them first.
    static void OnRewardedAdRequest(std::string_view zoneName);
    static void OnRewardedAdLoad(std::string_view zoneName);
    static void OnRewardedAdStart(std::string_view zoneName);
    static void OnRewardedAdFinish(std::string_view zoneName);
    static void OnInterstitialAdRequest();
    static void OnInterstitialAdLoad();
    static void OnInterstitialAdStart();

    static void OnError(std::string_view message);

    // A source or sink outside the enumeration sends nothing.
    static void OnEarnGems(int32_t amount, GemSource source);
    static void OnSpendGems(int32_t amount, GemSink sink);

    // The item id a source is reported under ("LevelReward"); empty outside the enumeration.
    static std::string_view GetItemId(GemSource source);

  private:
    void Init();
    void OnRaceStart();
    void OnRaceResult(bool won);

    // The level id captured at the last race start, reused for its result.
    std::string currentLevelId;
};
