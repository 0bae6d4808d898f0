#pragma once
// An advert provider that does what it is told, per kind of request: answer at once, fail,
// answer after a delay, never answer, break off a rewarded view, or throw. It exercises the
// failure paths of AdManager for real, in tests and in the app (--ads-test, with the console
// commands "adtest <request> <behaviour>" and "adtestdelay <request> <seconds>").
//
// Requests: "rewarded-load", "rewarded-show", "interstitial-load", "banner".
// Behaviours: "succeed", "fail", "delay", "cancel", "incomplete" (rewarded-show only), "throw".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "framework/core/ads/ad_provider_interface_base.h"

class TestAdProviderInterface final : public AdProviderInterfaceBase {
  public:
    enum class Request { REWARDED_LOAD, REWARDED_SHOW, INTERSTITIAL_LOAD, BANNER };
    enum class Behaviour { SUCCEED, FAIL, DELAY, CANCEL, INCOMPLETE, THROW };
    static constexpr int REQUEST_COUNT = 4;

    struct Mode {
        Behaviour behaviour = Behaviour::SUCCEED;
        float delay = 0.0f;                  // real seconds, for DELAY
        AdError error = AdError::TRY_LATER;  // reported by FAIL on loads and banners
    };

    struct Call {
        std::string operation;  // "LoadRewardedAd", "ShowRewardedAd", ...
        std::string zone;       // for ShowRewardedAd, the internal zone
        bool operator==(const Call&) const = default;
    };

    // What the provider answers to AdManager's questions.
    bool multipleInterstitialZones = false;
    bool aggressive = true;
    float nonAggressiveDelay = 180.0f;
    bool killSwitchEnabled = true;
    bool manualBannerRefresh = false;
    float manualBannerRefreshInterval = 60.0f;
    bool userWaitingForRewardedAdOk = false;

    void Awake() override;

    void SetMode(Request request, Mode mode) { modes_[static_cast<int>(request)] = mode; }
    const Mode& GetMode(Request request) const { return modes_[static_cast<int>(request)]; }
    // The console's words; false (and nothing changes) when one is not known.
    bool SetMode(std::string_view request, std::string_view behaviour, float delay = 0.0f);
    static std::optional<Request> ParseRequest(std::string_view name);
    static std::optional<Behaviour> ParseBehaviour(std::string_view name);

    const std::vector<Call>& calls() const { return calls_; }
    size_t CountCalls(std::string_view operation) const;
    void ClearCalls() { calls_.clear(); }
    // Loaded adverts get handles counting up from 1, so a test can see which one is shown.
    const std::vector<AdHandle>& shownHandles() const { return shownHandles_; }
    // The handle given to the latest load request, whether it was answered or not.
    int lastLoadHandle() const { return nextHandle_ - 1; }

    void LoadRewardedAd(const std::string& zoneName, LoadedCallback successCallback,
                        LoadFailedCallback failureCallback) override;
    void ShowRewardedAd(const std::string& zoneName, const std::string& internalZoneName,
                        ZoneCallback rewardCallback, ZoneCallback failureCallback,
                        ZoneCallback incompleteCallback, const AdHandle& data) override;
    void LoadInterstitialAd(const std::string& zoneName, LoadedCallback successCallback,
                            LoadFailedCallback failureCallback) override;
    void ShowInterstitialAd(const std::string& zoneName, const AdHandle& data) override;
    void ShowBannerAd(const std::string& zoneName, ZoneCallback successCallback,
                      LoadFailedCallback failureCallback) override;
    void HideBannerAd(const std::string& zoneName) override;
    std::string GetZoneId(const std::string& zoneName) override { return "test-" + zoneName; }

    bool HasMultipleInterstitialZones() override { return multipleInterstitialZones; }
    bool IsAggressive() override { return aggressive; }
    float GetNonAggressiveDelay() override { return nonAggressiveDelay; }
    bool IsKillSwitchEnabled() override { return killSwitchEnabled; }
    bool RequiresManualBannerRefresh() override { return manualBannerRefresh; }
    float GetManualBannerRefreshInterval() override { return manualBannerRefreshInterval; }
    bool IsUserWaitingForRewardedAdOk() override { return userWaitingForRewardedAdOk; }

  private:
    // Runs `answer` as the mode says: now, after the delay, or never; throws for THROW.
    void Answer(Request request, const std::string& operation, std::function<void()> succeed,
                std::function<void()> fail);
    Engine::Routine AnswerLater(float delay, std::function<void()> answer);
    void RegisterConsoleCommand();

    Mode modes_[REQUEST_COUNT];
    std::vector<Call> calls_;
    std::vector<AdHandle> shownHandles_;
    int nextHandle_ = 1;
};
