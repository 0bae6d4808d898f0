/*
 * Checks the answers of the static App getters: the defaults, answers worked out from several
 * fields, and values read from a JSON asset. The getters read one shared current config, so a test
 * first puts a config in place, through an App component, a scene or SetCurrentConfig, and then
 * asks. The last test shows that a new TestWorld starts without the config of the world before it.
 */
#include "framework/core/config/app.h"

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "tests/support/asset_dir.h"

namespace {

class AppTest : public ::testing::Test {
  protected:
    void Publish(const AppConfig& config) {
        Engine::Node* node = tw.world().CreateNode("App");
        // The node is inactive while the component is added, so config is already set when the
        // component starts up. The component gets its own copy, and the caller may change or drop
        // the original.
        node->SetActive(false);
        node->AddComponent<App>()->config = std::make_shared<AppConfig>(config);
        node->SetActive(true);
    }
    ::Test::TestWorld tw;
};

TEST_F(AppTest, FreshAssetDefaults) {
    Publish(AppConfig{});
    EXPECT_EQ(App::GetTargetStore(), Store::UNDEFINED);
    EXPECT_EQ(App::GetCrossPromotionLevelIncrement(), 2);
    EXPECT_TRUE(App::AreAdsEnabled());
    EXPECT_TRUE(App::AreBannerAdsEnabled());
    EXPECT_TRUE(App::IsCrossPromotionEnabled());
    EXPECT_EQ(App::GetSignatureColor(), Engine::Color(0, 0, 1, 1));
    EXPECT_EQ(App::GetTransitionColor(), Engine::Color(0, 0, 0, 0));
    EXPECT_EQ(App::GetInstagramId(), "tessel_games");
    EXPECT_EQ(App::GetDefaultLanguage(), "English");
    EXPECT_TRUE(App::IsDebugDrawEnabled());
}

TEST_F(AppTest, DerivedAnswers) {
    // Some answers need more than one field. The UNDEFINED row asks for a connection and still
    // expects false, as no store is chosen. Banner ads need both flags, so the MYKET row, with ads
    // off and banners on, expects false.
    struct Case {
        Store store;
        bool require, ads, banner;
        bool expectRequire, expectBanner;
    } cases[] = {
        {Store::UNDEFINED, true, true, true, false, true},
        {Store::GOOGLE_PLAY, true, true, true, true, true},
        {Store::MYKET, false, false, true, false, false},
        {Store::APP_STORE, true, true, false, true, false},
    };
    for (const auto& c : cases) {
        AppConfig config;
        config.targetStore = c.store;
        config.requireInternetConnection = c.require;
        config.ads = c.ads;
        config.bannerAds = c.banner;
        // Set in every case, yet both getters must answer false: the stored flag alone does not
        // turn record mode on.
        config.recordMode = true;
        // Each pass adds another App node to the same world, and the answers must come from the
        // newest.
        Publish(config);
        EXPECT_EQ(App::RequireInternetConnection(), c.expectRequire);
        EXPECT_EQ(App::AreBannerAdsEnabled(), c.expectBanner);
        EXPECT_FALSE(App::IsRecordMode());
        EXPECT_FALSE(App::CurrentConfig()->RecordMode());
    }
}

TEST_F(AppTest, SceneNamesTheAssetItReads) {
    ::Test::AssetDir assets;
    assets.Write("Config/AppConfig.json",
                 R"({"targetStore": "CAFE_BAZAAR", "transitionColor": [1, 1, 1, 1],
        "elasticEase": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]})");
    assets.Write(
        "Scenes/Boot.json",
        R"([{"name": "App", "components": [{"type": "App", "config": "Config/AppConfig"}]}])");
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Boot"));
    EXPECT_EQ(App::GetTargetStore(), Store::CAFE_BAZAAR);
    EXPECT_EQ(App::GetTransitionColor(), Engine::Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(App::GetUiElasticEase().Evaluate(1), 1);
    EXPECT_TRUE(App::AreAdsEnabled());  // left out: the default

    // An unknown store name makes the whole scene load fail, and the config in use before stays
    // current.
    assets.Write("Config/Broken.json", R"({"targetStore": "NOWHERE"})");
    assets.Write(
        "Scenes/Bad.json",
        R"([{"name": "App", "components": [{"type": "App", "config": "Config/Broken"}]}])");
    EXPECT_FALSE(Engine::SceneManager::LoadScene("Bad"));
    EXPECT_EQ(App::GetTargetStore(), Store::CAFE_BAZAAR);
}

TEST(AppWorld, ANewWorldStartsWithTheFreshAssetsAnswers) {
    {
        ::Test::TestWorld tw;
        AppConfig config;
        config.targetStore = Store::GOOGLE_PLAY;
        App::SetCurrentConfig(std::make_shared<AppConfig>(config));
        EXPECT_EQ(App::GetTargetStore(), Store::GOOGLE_PLAY);
    }
    ::Test::TestWorld tw;
    // The first world has ended with its scope, so GOOGLE_PLAY must not carry over. With no config
    // at all, the getter falls back to the default answer instead of failing.
    EXPECT_EQ(App::CurrentConfig(), nullptr);
    EXPECT_EQ(App::GetTargetStore(), Store::UNDEFINED);
}

}  // namespace
