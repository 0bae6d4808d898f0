/*
 * Runs AdManager through start-up, failures and shutdown, and checks its zone registry and text
 * helpers. Most tests set the configuration and the provider's modes first, call StartAds, and
 * then step simulated time past the retry intervals. Results are read from counted provider calls,
 * zone and pacer states, analytics names and the log. The last three tests need no fixture: two
 * call static helpers, and one builds its own worlds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/core/ads/ad_provider_interface.h"
#include "framework/core/remote_config/remote_config_manager.h"
#include "tests/framework/ads/ad_fixture.h"

using Test::AdFixture;

// StartAds steps a single frame and the provider answers at once by default, so requests and loads
// are both complete here. Each zone must report exactly one Request and one Load, under names such
// as "Rewarded1".
TEST_F(AdFixture, StartUpLoadsEveryZoneAndShowsTheBanner) {
    StartAds();
    EXPECT_EQ(provider->CountCalls("LoadRewardedAd"), 3u);
    for (int zone = 1; zone <= AdManager::REWARDED_ZONE_COUNT; ++zone) {
        EXPECT_EQ(ZoneState(zone), State::READY);
        const std::string camel = "Rewarded" + std::to_string(zone);
        EXPECT_EQ(CountDesign("Monetization:RewardedAd:" + camel + ":Request"), 1u);
        EXPECT_EQ(CountDesign("Monetization:RewardedAd:" + camel + ":Load"), 1u);
    }
    EXPECT_TRUE(ads->IsRewardedAdReady());
    EXPECT_TRUE(ads->IsInterstitialAdReady());
    EXPECT_EQ(InterstitialLoadZones(), std::vector<std::string>{"interstitial"});
    EXPECT_EQ(CountDesign("Monetization:InterstitialAd:Request"), 1u);
    EXPECT_EQ(CountDesign("Monetization:InterstitialAd:Load"), 1u);
    EXPECT_TRUE(Banner().bannerAdVisible);
    EXPECT_TRUE(AdZone::Exists("interstitial"));
    EXPECT_TRUE(AdZone::Exists("banner"));
}

// The loop takes 3 * (2 + 1) = 9 seconds, which is still below the delay of 12, so no banner may
// have been asked for. The 6 seconds after it pass the limit, and exactly one request follows. The
// interstitial stays off even then.
TEST_F(AdFixture, LessAggressiveModeLoadsNoInterstitialAndHoldsTheBannerBack) {
    provider->aggressive = false;
    provider->nonAggressiveDelay = 12.0f;
    StartAds();
    EXPECT_TRUE(ads->IsLessAggressiveAdsOn());
    SceneStart();
    for (int i = 0; i < 3; ++i) {
        tw.StepSeconds(2.0);
        PlayLevel();
    }
    EXPECT_LT(GameTime::RealTimeSinceStart(), 12.0f);
    EXPECT_EQ(provider->CountCalls("ShowBannerAd"), 0u);
    tw.StepSeconds(6.0);
    EXPECT_EQ(provider->CountCalls("LoadInterstitialAd"), 0u);
    EXPECT_EQ(provider->CountCalls("ShowInterstitialAd"), 0u);
    EXPECT_FALSE(ads->ShouldShowInterstitialAd());
    EXPECT_EQ(provider->CountCalls("ShowBannerAd"), 1u);
    EXPECT_TRUE(Banner().bannerAdVisible);
}

// An exception must leave the zone idle and the loading flags cleared, or the loops would wait for
// an answer that never comes. Six seconds hold one retry, so the counts double from 3, 1 and 1 to
// 6, 2 and 2. Once the provider succeeds, the next retry recovers without a restart.
TEST_F(AdFixture, AThrowingProviderIsLoggedAndTheLoopsGoOn) {
    SetAllRewarded(Behaviour::THROW);
    provider->SetMode(Request::INTERSTITIAL_LOAD, {Behaviour::THROW});
    provider->SetMode(Request::BANNER, {Behaviour::THROW});
    StartAds();
    EXPECT_TRUE(
        tw.log().Contains(Engine::LogLevel::Warning, "Advert provider failed in LoadRewardedAd"));
    EXPECT_EQ(ZoneState(1), State::IDLE);
    EXPECT_FALSE(Interstitial().interstitialAdLoading);
    EXPECT_FALSE(Banner().bannerAdLoading);
    tw.StepSeconds(6.0);
    EXPECT_EQ(provider->CountCalls("LoadRewardedAd"), 6u);
    EXPECT_EQ(provider->CountCalls("LoadInterstitialAd"), 2u);
    EXPECT_EQ(provider->CountCalls("ShowBannerAd"), 2u);

    SetAllRewarded(Behaviour::SUCCEED);
    provider->SetMode(Request::INTERSTITIAL_LOAD, {Behaviour::SUCCEED});
    provider->SetMode(Request::BANNER, {Behaviour::SUCCEED});
    tw.StepSeconds(6.0);
    EXPECT_TRUE(ads->IsRewardedAdReady());
    EXPECT_TRUE(ads->IsInterstitialAdReady());
    EXPECT_TRUE(Banner().bannerAdVisible);
}

// The answers are due after 1 second, but the manager is destroyed before that. The zone staying
// in LOADING, with no Load event, shows that the late callbacks changed nothing.
TEST_F(AdFixture, AnswersAfterTheManagerIsGoneAreDropped) {
    for (Request kind : {Request::REWARDED_LOAD, Request::INTERSTITIAL_LOAD, Request::BANNER})
        provider->SetMode(kind, {Behaviour::DELAY, 1.0f});
    StartAds();
    tw.world().Destroy(ads->node());
    tw.StepSeconds(2.0);
    EXPECT_EQ(ZoneState(1), State::LOADING);
    EXPECT_EQ(CountDesign("Monetization:RewardedAd:Rewarded1:Load"), 0u);
    EXPECT_EQ(CountDesign("Monetization:InterstitialAd:Load"), 0u);
}

// The 6 seconds give a retry loop time to run, so the zero counts cover more than the first frame.
TEST_F(AdFixture, DisabledAdvertsRequestNothing) {
    config.ads = false;
    StartAds();
    tw.StepSeconds(6.0);
    EXPECT_FALSE(ads->IsRewardedAdReady());
    EXPECT_EQ(provider->CountCalls("LoadInterstitialAd"), 0u);
    EXPECT_EQ(provider->CountCalls("ShowBannerAd"), 0u);
    SceneStart();
    PlayLevel();
    EXPECT_FALSE(ads->ShouldShowInterstitialAd());
}

// Quitting needs both the provider's switch and the exact value "unlimited". "Unlimited" with a
// capital letter does nothing, so the comparison is case-sensitive.
TEST_F(AdFixture, TheRemoteKillSwitchQuitsOnlyOnItsValue) {
    struct Case {
        const char* value;
        bool killSwitchEnabled;
        bool quits;
    };
    // The quitting case last: a quit request cannot be taken back.
    const Case cases[] = {{"unlimited", false, false},
                          {"0", true, false},
                          {"Unlimited", true, false},
                          {"unlimited", true, true}};
    tw.world().CreateNode("RemoteConfig")->AddComponent<RemoteConfigManager>();
    StartAds();
    for (const Case& c : cases) {
        provider->killSwitchEnabled = c.killSwitchEnabled;
        analytics.ArriveRemoteValues({{"ad_max", c.value}});
        // The quit request is checked one frame after the values arrive.
        tw.Step();
        EXPECT_EQ(tw.world().quitRequested(), c.quits) << c.value << " " << c.killSwitchEnabled;
    }
}

TEST_F(AdFixture, WithoutAProviderNothingBreaks) {
    // From here the fixture's provider pointer is dangling, so helpers that read it must not be
    // called in this test.
    tw.world().DestroyImmediate(provider);
    StartAds();
    tw.StepSeconds(6.0);
    EXPECT_FALSE(ads->IsRewardedAdReady());
    bool failed = false;
    ads->ShowRewardedAd(
        "skip-level", [] {}, [&] { failed = true; });
    tw.StepSeconds(3.5);
    EXPECT_TRUE(failed);
    // One warning in the whole run means that the retries do not repeat it, although several
    // seconds pass without a provider.
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Warning), 1u);
}

// Words are split at hyphens, and each gets a capital first letter with the rest in lower case.
// Empty words vanish, so "second--chance-" gives "SecondChance", and an empty name stays empty.
TEST(AdManager, ZoneNamesAreCamelCased) {
    const std::pair<const char*, const char*> cases[] = {
        {"skip-level", "SkipLevel"},
        {"rewarded-1", "Rewarded1"},
        {"challenge-second-chance", "ChallengeSecondChance"},
        {"BONUS-LEVEL", "BonusLevel"},
        {"second--chance-", "SecondChance"},
        {"", ""},
    };
    for (const auto& [zone, camel] : cases)
        EXPECT_EQ(AdManager::GetAdZoneNameCamelCase(zone), camel) << zone;
}

TEST(AdManager, ErrorMessages) {
    EXPECT_EQ(AdManager::GetAdErrorMessage(AdError::NO_INTERNET), "No Internet connection");
    EXPECT_EQ(AdManager::GetAdErrorMessage(AdError::TRY_LATER), "Please try again later");
    EXPECT_EQ(AdManager::GetAdErrorMessage(AdError::WATCH_COMPLETELY),
              "Please watch the ad completely");
    // This error has no text for the player, so an empty string is the expected result.
    EXPECT_EQ(AdManager::GetAdErrorMessage(AdError::CRITICAL), "");
}

TEST(AdZone, RegistersEachIdOnceForTheWorld) {
    auto tw = std::make_unique<::Test::TestWorld>();
    AdZone::Add("test-zone-a");
    AdZone::Add("test-zone-a", [] { return true; });
    AdZone::Add("test-zone-b", [] { return true; });
    size_t a = 0;
    // The comparison gives 0 or 1, so the sum counts the entries with this id.
    for (const AdZone& z : AdZone::All()) a += z.Id == "test-zone-a";
    EXPECT_EQ(a, 1u);
    ASSERT_NE(AdZone::Get("test-zone-a"), nullptr);
    EXPECT_FALSE(AdZone::Get("test-zone-a")->ShouldAutoLoad) << "the first registration stands";
    // An assertion and not an expectation, because the next line calls the function and an empty
    // one cannot be called.
    ASSERT_TRUE(AdZone::Get("test-zone-b")->ShouldAutoLoad);
    EXPECT_TRUE(AdZone::Get("test-zone-b")->ShouldAutoLoad());
    EXPECT_FALSE(AdZone::Exists("test-zone-c"));
    EXPECT_EQ(AdZone::Get("test-zone-c"), nullptr);

    // The old world is destroyed before the new one is built. Assigning directly would build the
    // second world while the first was still alive.
    tw.reset();
    tw = std::make_unique<::Test::TestWorld>();
    EXPECT_TRUE(AdZone::All().empty()) << "a new world starts without the old one's zones";
}
