/*
 * Sets up what AdManager needs, so that a test can script the provider's answers and read back
 * what followed. The constructor builds everything except App and AdManager, which StartAds adds
 * once the test has changed the configuration. Tests then raise scene and race events, step the
 * simulated time, and read the provider's calls, the pacers' states, the analytics names and the
 * recorded UI calls. The manager pointer is null until StartAds has run, so helpers that go
 * through it must not be used earlier.
 */
#pragma once
// A test world with AdManager, the controllable test provider, the event bus, the query
// registry, the game clock, an App configuration and a main UI manager that records the
// methods the advert code invokes on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "framework/core/ads/ad_config.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/ads/test_ad_provider_interface.h"
#include "framework/core/config/app.h"
#include "framework/core/events/analytics_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/message_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/time/game_time.h"
#include "framework/core/ui/ui_manager_base.h"
#include "framework/core/utils/d_random.h"
#include "tests/support/analytics_capture.h"
#include "tests/support/test_world.h"

namespace Test {

// Each invoked method becomes one string in order of arrival. ShowMessage adds its text after a
// space, as in "ShowMessage Please try again later", so a match needs the whole string.
class AdMessagesUiManager : public UiManagerBase {
  public:
    std::vector<std::string> calls;

  protected:
    void Init() override {
        RegisterMethod<std::string>("ShowMessage", [this](const std::string& text) {
            calls.push_back("ShowMessage " + text);
        });
        RegisterMethod("OnAdRequested", [this] { calls.push_back("OnAdRequested"); });
        RegisterMethod("OnAdRequestOver", [this] { calls.push_back("OnAdRequestOver"); });
    }
};

class AdFixture : public ::testing::Test {
  protected:
    using Request = TestAdProviderInterface::Request;
    using Behaviour = TestAdProviderInterface::Behaviour;
    // Seconds per simulated frame, so one second is 20 steps.
    static constexpr float FRAME = 0.05f;

    AdFixture() {
        // A fixed seed makes the random choices the same in each run.
        Utils::DRandom::R() = Utils::DRandom::Generator(7);
        config.targetStore = Store::GOOGLE_PLAY;
        Engine::Node* managers = tw.world().CreateNode("Managers");
        managers->AddComponent<EventManager>();
        managers->AddComponent<MessageManager>();
        managers->AddComponent<GameTime>();
        // The listener reads bonusLevel when asked, so a test may change the flag at any time,
        // even after StartAds.
        MessageManager::Listen("IsBonusLevel", [this] { return bonusLevel; });
        Engine::Node* uiRoot = tw.world().CreateNode("UI");
        tw.world().CreateNode("Canvas", uiRoot)->AddComponent<Engine::Canvas>();
        ui = uiRoot->AddComponent<AdMessagesUiManager>();
        providerNode = tw.world().CreateNode("Ads");
        provider = providerNode->AddComponent<TestAdProviderInterface>();
        providerNode->AddComponent<AdConfig>();
    }

    // Publishes `config` and starts AdManager: its first frame runs its start-up work.
    void StartAds() {
        Engine::Node* appNode = tw.world().CreateNode("App");
        // The node stays inactive until App holds its configuration, so App never becomes active
        // without one. The configuration is copied here, so later changes to the fixture's config
        // do not reach App.
        appNode->SetActive(false);
        appNode->AddComponent<App>()->config = std::make_shared<AppConfig>(config);
        appNode->SetActive(true);
        ads = tw.world().CreateNode("AdManager")->AddComponent<AdManager>();
        tw.Step();
    }

    // These two helpers raise the events directly, with no real scene load or race behind them.
    void SceneStart() { EventManager::Call<Events::Core::Init>(); }
    void RaceStart() { EventManager::Call<Events::Progression::Start>(); }
    // A played level: race start, then the next scene start.
    void PlayLevel() {
        RaceStart();
        tw.StepSeconds(1.0);
        SceneStart();
    }

    // Counts exact matches of the whole recorded string, not of a prefix.
    size_t Count(const std::string& uiCall) const {
        size_t n = 0;
        for (const std::string& c : ui->calls)
            if (c == uiCall) ++n;
        return n;
    }
    // Needs the full event name with its colons, such as "Monetization:InterstitialAd:Load".
    size_t CountDesign(const std::string& name) const {
        size_t n = 0;
        for (const std::string& d : analytics.designNames())
            if (d == name) ++n;
        return n;
    }
    // The zones of the interstitial loads so far, in order.
    std::vector<std::string> InterstitialLoadZones() const {
        std::vector<std::string> zones;
        for (const auto& call : provider->calls())
            if (call.operation == "LoadInterstitialAd") zones.push_back(call.zone);
        return zones;
    }
    const InterstitialAdPacer::State& Interstitial() const { return ads->interstitial().state(); }
    const BannerAdPacer::State& Banner() const { return ads->banner().state(); }
    using State = AdManager::RewardedAdZoneState::State;
    // Goes through static functions and not through the ads pointer, so it still works after the
    // manager has been destroyed. The result is dereferenced unchecked, so the number must belong
    // to an existing zone, counted from 1.
    State ZoneState(int number) const {
        return AdManager::GetRewardedZoneState(AdManager::GetRewardedZoneName(number))->state;
    }
    // The mode belongs to the kind of request and not to a zone, so one call covers all rewarded
    // loads that follow.
    void SetAllRewarded(TestAdProviderInterface::Behaviour behaviour) {
        provider->SetMode(TestAdProviderInterface::Request::REWARDED_LOAD, {behaviour});
    }

    // Members are destroyed in reverse order, so the world, declared first, outlives the others.
    TestWorld tw{FRAME};
    AnalyticsCapture analytics;
    AppConfig config;
    bool bonusLevel = false;
    AdMessagesUiManager* ui = nullptr;
    Engine::Node* providerNode = nullptr;
    TestAdProviderInterface* provider = nullptr;
    AdManager* ads = nullptr;
};

}  // namespace Test
