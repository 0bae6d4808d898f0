/*
 * Checks that the strip reserved for banner adverts stays active only while both adverts and
 * banners are switched on. The configuration is set first, then the bar is built and one step lets
 * it decide; a later change takes effect at the next scene start.
 */
#include "framework/common_ui/ad_bar.h"

#include <memory>
#include <string>
#include <tuple>

#include "framework/core/config/app.h"
#include "tests/framework/common_ui/common_ui_fixture.h"

namespace {

class AdBarTest : public CommonUiTest::Fixture {
  protected:
    static void Configure(bool ads, bool bannerAds) {
        auto config = std::make_shared<AppConfig>();
        config->ads = ads;
        config->bannerAds = bannerAds;
        // Replaces the current configuration as a whole, so settings not named here return to
        // their defaults.
        App::SetCurrentConfig(config);
    }
};

class AdBarSwitchTest : public AdBarTest,
                        public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(AdBarSwitchTest, TheStripStaysOnlyWhenBannersCanShow) {
    const auto [ads, bannerAds] = GetParam();
    Configure(ads, bannerAds);
    Engine::Node* bar = Element("AdBar");
    bar->AddComponent<AdBar>();
    tw.Step();
    EXPECT_EQ(bar->activeSelf(), ads && bannerAds);
}
// Combines both switches into four cases, of which only Ads_Banners keeps the strip.
INSTANTIATE_TEST_SUITE_P(AdsAndBanners, AdBarSwitchTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Ads" : "NoAds") +
                                    (std::get<1>(info.param) ? "_Banners" : "_NoBanners");
                         });

TEST_F(AdBarTest, BannersSwitchedOffLaterRemoveTheStripOnTheNextInit) {
    Configure(true, true);
    Engine::Node* bar = Element("AdBar");
    bar->AddComponent<AdBar>();
    tw.Step();
    ASSERT_TRUE(bar->activeSelf());
    Configure(true, false);
    // The same bar lives on, so it has to read the configuration again rather than rely on its
    // first decision.
    NextScene();
    EXPECT_FALSE(bar->activeSelf());
}

}  // namespace
