#pragma once
// The progression managers and the advert manager (on the controllable test provider) on a
// started loading queue, plus a UI manager and canvas, on which tests build the screens of the
// common menus node by node.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/ui/ui.h"
#include "framework/core/ads/ad_config.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/ads/test_ad_provider_interface.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "framework/core/ui/ui_manager_base.h"
#include "tests/framework/progression/progression_fixture.h"
#include "tests/framework/ui/ui_fixture.h"
#include "tests/support/analytics_capture.h"

namespace CommonUiTest {

class Fixture : public ProgressionTest::Fixture {
  protected:
    // Joins the loading queue with the progression managers.
    void BeforeLoad() override {
        Engine::Node* adNode = tw.world().CreateNode("Ads");
        ads = adNode->AddComponent<TestAdProviderInterface>();
        adNode->AddComponent<AdConfig>();
        adManager = adNode->AddComponent<AdManager>();
    }
    void SetUp() override {
        // Bonus levels never come up, so the common level number follows the wins.
        Launch(ProgressionTest::MakeConfig(30, 3, {}, 100, 100));
        Engine::Node* root = tw.world().CreateNode("UI");
        canvasNode = tw.world().CreateNode("Canvas", root);
        canvasNode->AddComponent<Engine::Canvas>();
        canvasNode->AddComponent<Engine::CanvasScaler>();
        ui = root->AddComponent<::Test::TestUiManager>();
    }

    // A UI node under `parent` (the canvas when none).
    Engine::Node* Element(std::string_view name, Engine::Node* parent = nullptr) {
        Engine::Node* n = tw.world().CreateNode(std::string(name), parent ? parent : canvasNode);
        n->AddComponent<Engine::RectTransform>();
        return n;
    }
    Engine::Text* TextElement(std::string_view name, Engine::Node* parent) {
        return Element(name, parent)->AddComponent<Engine::Text>();
    }
    // A screen node: stretched, with the canvas group the manager shows it through.
    Engine::Node* ScreenNode(std::string_view name) {
        Engine::Node* n = Element(name);
        n->GetComponent<Engine::RectTransform>()->Stretch();
        n->AddComponent<Engine::CanvasGroup>();
        return n;
    }

    // The game scene's cycle after a level, restarted in place.
    void NextLevel() {
        NextScene();
        EventManager::Call<Events::Progression::Start>();
    }

    // The scene transition manager the menus restart the game scene through, with the overlay
    // it covers the restart with. Call from BeforeLoad.
    void AddSceneTransitions() {
        Engine::Node* other = tw.world().CreateNode("Other");
        Engine::Node* overlay = tw.world().CreateNode("SceneTransitionOverlay", other);
        overlay->AddComponent<Engine::Canvas>();
        overlay->AddComponent<Engine::CanvasGroup>();
        tw.world().CreateNode("Transitions")->AddComponent<SceneTransitionManager>();
    }

    // Ready: every rewarded zone holds an advert. Not ready: none does, and loads keep failing.
    void SetRewardedAdReady(bool ready) {
        using Provider = TestAdProviderInterface;
        ads->SetMode(Provider::Request::REWARDED_LOAD,
                     {ready ? Provider::Behaviour::SUCCEED : Provider::Behaviour::FAIL});
        for (auto& [name, zone] : AdManager::SharedPacing().rewardedAdZoneStates)
            zone.state = ready ? AdManager::RewardedAdZoneState::State::READY
                               : AdManager::RewardedAdZoneState::State::IDLE;
    }

    ::Test::AnalyticsCapture analytics;
    TestAdProviderInterface* ads = nullptr;
    AdManager* adManager = nullptr;
    Engine::Node* canvasNode = nullptr;
    ::Test::TestUiManager* ui = nullptr;
};

}  // namespace CommonUiTest
