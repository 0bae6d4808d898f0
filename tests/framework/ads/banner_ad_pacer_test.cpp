/*
 * Checks when AdManager asks the provider for a banner, hides it and asks again. Scene starts and
 * stepped time drive the manager, and the evidence is the number of ShowBannerAd and HideBannerAd
 * calls together with the banner pacer's state. A cross promotion panel is imitated by calling
 * HideBannerForCrossPromotion directly.
 */
#include <gtest/gtest.h>

#include "tests/framework/ads/ad_fixture.h"

using Test::AdFixture;

TEST_F(AdFixture, TheBannerGivesWayOnlyToACrossPromotionPanelThatShowsAndComesBackNextScene) {
    config.crossPromotionLevelIncrement = 3;
    StartAds();
    ASSERT_TRUE(Banner().bannerAdVisible);
    for (int i = 0; i < 3; ++i) SceneStart();  // the third is due, but no panel shows
    EXPECT_TRUE(Banner().bannerAdVisible);
    EXPECT_FALSE(Banner().overrideHideBannerAd);
    EXPECT_EQ(provider->CountCalls("HideBannerAd"), 0u);

    ads->HideBannerForCrossPromotion();  // what the panel does as it appears
    EXPECT_FALSE(Banner().bannerAdVisible);
    EXPECT_TRUE(Banner().overrideHideBannerAd);
    EXPECT_EQ(provider->CountCalls("HideBannerAd"), 1u);
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Info, "Hide"));
    // Twelve seconds cover two retry intervals, so an unchanged count shows that the override also
    // stops the retries. The next scene start clears it, and the frame after that makes the second
    // request.
    tw.StepSeconds(12.0);
    EXPECT_EQ(provider->CountCalls("ShowBannerAd"), 1u) << "held hidden for the whole scene";
    SceneStart();
    EXPECT_FALSE(Banner().overrideHideBannerAd);
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Info, "Show"));
    tw.Step();
    EXPECT_EQ(provider->CountCalls("ShowBannerAd"), 2u);
    EXPECT_TRUE(Banner().bannerAdVisible);
}

// The panel asks while the banner is still loading, and the answer comes at 2 seconds. By 3
// seconds the provider must have had a single hide call, and the banner must not count as visible.
TEST_F(AdFixture, ABannerThatArrivesAfterThePanelShowedIsHiddenAtOnce) {
    provider->SetMode(Request::BANNER, {Behaviour::DELAY, 2.0f});
    StartAds();
    ASSERT_TRUE(Banner().bannerAdLoading);
    ads->HideBannerForCrossPromotion();
    tw.StepSeconds(3.0);
    EXPECT_FALSE(Banner().bannerAdVisible);
    EXPECT_EQ(provider->CountCalls("HideBannerAd"), 1u);
}

TEST_F(AdFixture, TheBannerStaysOutsideTheGooglePlayCrossPromotionRule) {
    config.crossPromotionLevelIncrement = 1;
    // Replaces the fixture's Google Play before StartAds copies the configuration.
    config.targetStore = Store::APP_STORE;
    StartAds();
    for (int i = 0; i < 3; ++i) SceneStart();
    EXPECT_TRUE(Banner().bannerAdVisible);
    EXPECT_EQ(provider->CountCalls("HideBannerAd"), 0u);
}

TEST_F(AdFixture, AManuallyRefreshedBannerIsRequestedAgainPeriodically) {
    provider->manualBannerRefresh = true;
    provider->manualBannerRefreshInterval = 10.0f;
    StartAds();
    tw.StepSeconds(25.0);
    // Requests fall at about 0, 10 and 20 seconds; the next would come at 30.
    EXPECT_EQ(provider->CountCalls("ShowBannerAd"), 3u);
}

TEST_F(AdFixture, AFailedBannerIsRetriedEveryFiveSeconds) {
    provider->SetMode(Request::BANNER, {Behaviour::FAIL});
    StartAds();
    EXPECT_FALSE(Banner().bannerAdVisible);
    // Two intervals of 5 seconds plus the first attempt make three requests. The extra half second
    // absorbs frame rounding.
    tw.StepSeconds(2 * AdManager::BANNER_AD_LOAD_TRY_INTERVAL + 0.5);
    EXPECT_EQ(provider->CountCalls("ShowBannerAd"), 3u);
}

TEST_F(AdFixture, DisabledBannersLeaveTheOtherAdvertsRunning) {
    config.bannerAds = false;
    StartAds();
    // Long enough for a retry, so the zero also rules out a later request.
    tw.StepSeconds(6.0);
    EXPECT_EQ(provider->CountCalls("ShowBannerAd"), 0u);
    EXPECT_TRUE(ads->IsInterstitialAdReady());
    EXPECT_FALSE(AdManager::AreBannerAdsEnabled());
}
