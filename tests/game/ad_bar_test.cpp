// The banner strip in the real game scene: it stays while banners can show and is gone from the
// first scene start after they no longer can.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "framework/core/config/app.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "tests/support/test_world.h"

namespace {

TEST(AdBarInGameScene, StaysWhileBannersCanShowAndGoesOnTheNextStartWhenTheyCannot) {
    ::Test::TestWorld tw;
    ASSERT_TRUE(Engine::SceneManager::LoadScene("StartupScene"));
    auto bar = [] {
        Engine::Node* ui = Engine::World::Current().FindNode("UiManager");
        return ui ? ui->Find("Canvas/AdBar") : nullptr;
    };
    ASSERT_TRUE(tw.StepUntil([&] { return bar() != nullptr; }, 5));
    tw.StepSeconds(1);
    ASSERT_TRUE(App::AreBannerAdsEnabled());  // the shipped configuration
    EXPECT_TRUE(bar()->activeInHierarchy());

    AppConfig noBanners = App::CurrentConfig() ? *App::CurrentConfig() : AppConfig{};
    noBanners.bannerAds = false;
    App::SetCurrentConfig(std::make_shared<AppConfig>(noBanners));
    SceneTransitionManager::instance->RestartGameScene();
    tw.StepSeconds(1);
    ASSERT_NE(bar(), nullptr);
    EXPECT_FALSE(bar()->activeSelf());
}

}  // namespace
