// The cross-promotion panel in the game's own UI: it shows in the editor phase, gives way to the
// settings menu and comes back with the start menu, and a real tap on it opens the store page.
#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "engine/ui/canvas_group.h"
#include "framework/core/config/app.h"
#include "framework/marquee/marquee_ad_manager.h"
#include "tests/game/menus_fixture.h"

namespace {

class MarqueePanelTest : public MenusTest::Fixture {
  protected:
    void BeforeLoad() override {
        MenusTest::Fixture::BeforeLoad();
        MarqueeConfig config;
        config.defaultStorePath = "https://store.test/";
        MarqueeAdData ad;
        ad.gameName = "Harbor Dash";
        ad.gameId = "com.test.harbor";
        ad.gameStoreSuffix = "harbor";
        ad.adId = "harbor_dash.mp4";
        config.defaultAdData = {ad};
        marquee = managers->AddComponent<MarqueeAdManager>();
        marquee->config = std::make_shared<MarqueeConfig>(config);
    }
    void SetUp() override {
        Engine::Platform::SetUriOpener(&opener);
        AppConfig app;
        app.targetStore = Store::APP_STORE;  // every scene may show the panel
        App::SetCurrentConfig(std::make_shared<AppConfig>(app));
        Build();
        NextScene();
        tw.StepSeconds(0.5);
    }
    void TearDown() override { Engine::Platform::SetUriOpener(nullptr); }
    Engine::CanvasGroup* Group() const { return At<Engine::CanvasGroup>("MarqueeAd"); }

    Engine::FakeUriOpener opener;
    MarqueeAdManager* marquee = nullptr;
};

TEST_F(MarqueePanelTest, TheSettingsMenuHidesThePanelAndLeavingItShowsItAgain) {
    ASSERT_TRUE(Visible("MarqueeAd"));
    EXPECT_EQ(Group()->alpha, 1.0f);
    ui->ShowSettingsMenu();
    tw.StepSeconds(0.5);
    EXPECT_EQ(Group()->alpha, 0.0f);
    ui->HideSettingsMenu();
    tw.StepSeconds(0.5);
    EXPECT_EQ(Group()->alpha, 1.0f);
}

TEST_F(MarqueePanelTest, ATapOnThePanelOpensTheAdvertisedGamesStorePage) {
    ASSERT_TRUE(Visible("MarqueeAd"));
    TapOn("MarqueeAd");
    EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://store.test/harbor"});
    EXPECT_FALSE(Visible("MarqueeAd"));
}

}  // namespace
