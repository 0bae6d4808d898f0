#pragma once
// The game's UI manager with every real screen template, on the progression managers, the
// advert manager (on the controllable test provider), the offer manager and the common UI
// configuration given in code: the menus a player reaches from the start menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/ui/ui.h"
#include "framework/common_ui/common_ui.h"
#include "framework/core/ads/ad_config.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/ads/test_ad_provider_interface.h"
#include "framework/core/ui/ui.h"
#include "framework/progression/offer_manager.h"
#include "game/state/game_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/framework/progression/progression_fixture.h"

namespace MenusTest {

class Fixture : public ProgressionTest::Fixture {
  protected:
    void BeforeLoad() override {
        Engine::Node* adNode = tw.world().CreateNode("Ads");
        ads = adNode->AddComponent<TestAdProviderInterface>();
        adNode->AddComponent<AdConfig>();
        adManager = adNode->AddComponent<AdManager>();
        offers = managers->AddComponent<OfferManager>();
        commonUi = managers->AddComponent<CommonUi>();
        commonUi->config = std::make_shared<CommonUiConfig>(uiConfig);
    }
    // Call after setting `uiConfig` (and `App::SetCurrentConfig`) as the test wants them.
    void Build() {
        Launch(ProgressionTest::MakeConfig(30, 3, {}, 100, 100));
        game = managers->AddComponent<GameManager>();
        root = Engine::Instantiate(Engine::Resources::Load("Game/UiManager"));
        ASSERT_NE(root, nullptr);
        ui = root->GetComponent<UiManager>();
        ASSERT_NE(ui, nullptr);
    }
    void AtLevel(int32_t level) {
        levels->_OverrideLevel(ProgressionTest::LevelType::COMMON, level);
    }

    Engine::Node* Screen(const std::string& path) const { return root->Find("Canvas/" + path); }
    bool Visible(const std::string& path) const {
        Engine::Node* n = Screen(path);
        return n && Ui::IsActive(n);
    }
    bool OnStack(const std::string& name) const {
        for (const auto& e : ui->stack)
            if (e && e->node()->name() == name) return true;
        return false;
    }
    template <class T>
    T* At(const std::string& path) const {
        Engine::Node* n = Screen(path);
        return n ? n->GetComponent<T>() : nullptr;
    }
    // A person's tap on the centre of the node, as the event system sees it.
    void TapOn(const std::string& path) {
        auto* rect = At<Engine::RectTransform>(path);
        ASSERT_NE(rect, nullptr) << path;
        const Engine::Rect r = rect->ScreenRect();
        tw.Tap({r.x + r.width / 2, r.y + r.height / 2});
        tw.Step();
    }
    void Press(const std::string& path) {
        auto* button = At<Engine::Button>(path);
        ASSERT_NE(button, nullptr) << path;
        button->Press();
    }

    CommonUiConfig uiConfig;
    TestAdProviderInterface* ads = nullptr;
    AdManager* adManager = nullptr;
    OfferManager* offers = nullptr;
    CommonUi* commonUi = nullptr;
    GameManager* game = nullptr;
    Engine::Node* root = nullptr;
    UiManager* ui = nullptr;
};

}  // namespace MenusTest
