#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "framework/core/ads/ad_provider_interface.h"
#include "framework/core/remote_config/remote_config_manager.h"
#include "tests/framework/ads/ad_fixture.h"

namespace {

using Test::AdFixture;
using Request = TestAdProviderInterface::Request;
using Behaviour = TestAdProviderInterface::Behaviour;

}  // namespace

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

TEST_F(AdFixture, ARewardedRequestWithoutAnAdvertGivesUpAfterThreeSeconds) {
    SetAllRewarded(Behaviour::CANCEL);
    StartAds();
    int successes = 0;
    int failures = 0;
    ads->ShowRewardedAd(
        "second-chance", [&] { ++successes; }, [&] { ++failures; });
    EXPECT_EQ(ui->calls, std::vector<std::string>{"OnAdRequested"});
    tw.StepSeconds(2.8);
    EXPECT_EQ(failures, 0);
    tw.StepSeconds(0.4);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(ui->calls,
              (std::vector<std::string>{"OnAdRequested", "ShowMessage Please try again later",
                                        "OnAdRequestOver"}));
    EXPECT_EQ(provider->CountCalls("ShowRewardedAd"), 0u);
    EXPECT_EQ(CountDesign("Monetization:RewardedAd:SecondChance:Start"), 1u);

    // Without a failure callback the timeout still tells the player.
    ads->ShowRewardedAd("skip-level", [&] { ++successes; });
    tw.StepSeconds(3.5);
    EXPECT_EQ(Count("ShowMessage Please try again later"), 2u);
}

TEST_F(AdFixture, ARewardedRequestWaitsForALateAdvert) {
    provider->SetMode(Request::REWARDED_LOAD, {Behaviour::DELAY, 1.0f});
    StartAds();
    EXPECT_FALSE(ads->IsRewardedAdReady());
    bool rewarded = false;
    ads->ShowRewardedAd("bonus-level", [&] { rewarded = true; });
    tw.StepSeconds(0.5);
    EXPECT_FALSE(rewarded);
    tw.StepSeconds(1.0);
    EXPECT_TRUE(rewarded);
    EXPECT_EQ(ui->calls, (std::vector<std::string>{"OnAdRequested", "OnAdRequestOver"}));
    EXPECT_EQ(CountDesign("Monetization:RewardedAd:BonusLevel:Finish"), 1u);
}

TEST_F(AdFixture, AReadyAdvertIsShownWithoutTheWaitingOverlay) {
    StartAds();
    bool rewarded = false;
    ads->ShowRewardedAd("unlock-challenge", [&] { rewarded = true; });
    tw.Step();
    EXPECT_TRUE(rewarded);
    EXPECT_TRUE(ui->calls.empty());
    ASSERT_EQ(provider->CountCalls("ShowRewardedAd"), 1u);
    // The shown zone gives back its handle, goes idle and loads again shortly after.
    const std::string shown = provider->calls().back().zone;
    EXPECT_EQ(AdManager::GetRewardedZoneState(shown)->state, State::IDLE);
    const size_t loads = provider->CountCalls("LoadRewardedAd");
    tw.StepSeconds(0.5);
    EXPECT_EQ(provider->CountCalls("LoadRewardedAd"), loads + 1);
    EXPECT_EQ(AdManager::GetRewardedZoneState(shown)->state, State::READY);
}

TEST_F(AdFixture, TheShownZoneIsDrawnAmongTheReadyOnes) {
    StartAds();
    std::set<std::string> shown;
    std::set<int> handles;
    for (int i = 0; i < 30; ++i) {
        ads->ShowRewardedAd("skip-level", [] {});
        tw.StepSeconds(0.5);
        shown.insert(provider->calls().back().zone);
        handles.insert(std::any_cast<int>(provider->shownHandles().back()));
    }
    EXPECT_EQ(shown, (std::set<std::string>{"rewarded-1", "rewarded-2", "rewarded-3"}));
    EXPECT_EQ(handles.size(), 30u) << "each show passes the handle of its own load";
}

TEST_F(AdFixture, OnlyTheReadyZoneIsShown) {
    provider->SetMode(Request::REWARDED_LOAD, {Behaviour::CANCEL});
    StartAds();
    // Zone 2 alone answers.
    AdManager::GetRewardedZoneState("rewarded-2")->state = State::READY;
    AdManager::GetRewardedZoneState("rewarded-2")->loadedAdHandle = 42;
    for (int i = 0; i < 5; ++i) {
        ads->ShowRewardedAd("skip-level", [] {});
        tw.Step();
        EXPECT_EQ(provider->calls().back().zone, "rewarded-2");
        EXPECT_EQ(std::any_cast<int>(provider->shownHandles().back()), 42);
        AdManager::GetRewardedZoneState("rewarded-2")->state = State::READY;
        AdManager::GetRewardedZoneState("rewarded-2")->loadedAdHandle = 42;
    }
}

TEST_F(AdFixture, AnUnansweredLoadIsIssuedAgainAfterTwentySeconds) {
    SetAllRewarded(Behaviour::CANCEL);
    StartAds();
    EXPECT_EQ(provider->CountCalls("LoadRewardedAd"), 3u);
    tw.StepSeconds(21.0);
    EXPECT_EQ(provider->CountCalls("LoadRewardedAd"), 3u)
        << "polls within 20 s leave a pending load alone";
    EXPECT_EQ(ZoneState(1), State::LOADING);
    tw.StepSeconds(1.5);  // the poll at 22 s
    EXPECT_EQ(provider->CountCalls("LoadRewardedAd"), 6u);
    EXPECT_EQ(CountDesign("Monetization:RewardedAd:Rewarded2:Request"), 2u);
}

TEST_F(AdFixture, FailedLoadsAreRetriedByThePoll) {
    SetAllRewarded(Behaviour::FAIL);
    StartAds();
    EXPECT_EQ(ZoneState(3), State::IDLE);
    tw.StepSeconds(AdManager::REWARDED_AD_LOAD_TRY_INTERVAL + 0.2);
    EXPECT_EQ(provider->CountCalls("LoadRewardedAd"), 6u);
    SetAllRewarded(Behaviour::SUCCEED);
    tw.StepSeconds(AdManager::REWARDED_AD_LOAD_TRY_INTERVAL);
    EXPECT_EQ(ZoneState(3), State::READY);
    EXPECT_EQ(provider->CountCalls("LoadRewardedAd"), 9u);
    tw.StepSeconds(AdManager::REWARDED_AD_LOAD_TRY_INTERVAL * 2);
    EXPECT_EQ(provider->CountCalls("LoadRewardedAd"), 9u) << "ready zones are not loaded again";
}

TEST_F(AdFixture, ShowOutcomesReachTheCallbacksAndMessages) {
    struct Case {
        Behaviour behaviour;
        int successes;
        int failures;
        std::vector<std::string> ui;
        size_t finishEvents;
    };
    const Case cases[] = {
        {Behaviour::SUCCEED, 1, 0, {}, 1},
        {Behaviour::FAIL, 0, 1, {}, 0},
        {Behaviour::INCOMPLETE, 0, 1, {"ShowMessage Please watch the ad completely"}, 0},
        {Behaviour::THROW, 0, 1, {}, 0},
    };
    StartAds();
    for (const Case& c : cases) {
        provider->SetMode(Request::REWARDED_SHOW, {c.behaviour});
        ui->calls.clear();
        analytics.Clear();
        int successes = 0;
        int failures = 0;
        ads->ShowRewardedAd(
            "challenge-second-chance", [&] { ++successes; }, [&] { ++failures; });
        tw.StepSeconds(0.5);
        const auto label = static_cast<int>(c.behaviour);
        EXPECT_EQ(successes, c.successes) << label;
        EXPECT_EQ(failures, c.failures) << label;
        EXPECT_EQ(ui->calls, c.ui) << label;
        EXPECT_EQ(CountDesign("Monetization:RewardedAd:ChallengeSecondChance:Finish"),
                  c.finishEvents)
            << label;
        EXPECT_EQ(CountDesign("Monetization:RewardedAd:ChallengeSecondChance:Start"), 1u) << label;
    }
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Warning, "ShowRewardedAd"));
}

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

TEST_F(AdFixture, AnswersAfterTheManagerIsGoneAreDropped) {
    provider->SetMode(Request::REWARDED_LOAD, {Behaviour::DELAY, 1.0f});
    StartAds();
    tw.world().Destroy(ads->node());
    tw.StepSeconds(2.0);
    EXPECT_EQ(ZoneState(1), State::LOADING);
    EXPECT_EQ(CountDesign("Monetization:RewardedAd:Rewarded1:Load"), 0u);
}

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

TEST_F(AdFixture, AProviderThatLetsTheUserWaitIsAskedToShowWithoutAZone) {
    SetAllRewarded(Behaviour::CANCEL);
    provider->userWaitingForRewardedAdOk = true;
    StartAds();
    EXPECT_TRUE(ads->IsRewardedAdReady());
    bool rewarded = false;
    ads->ShowRewardedAd("skip-level", [&] { rewarded = true; });
    tw.Step();
    EXPECT_TRUE(rewarded);
    EXPECT_EQ(provider->calls().back(),
              (TestAdProviderInterface::Call{"ShowRewardedAd", "undefined"}));
    EXPECT_FALSE(provider->shownHandles().back().has_value());
}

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
        tw.Step();
        EXPECT_EQ(tw.world().quitRequested(), c.quits) << c.value << " " << c.killSwitchEnabled;
    }
}

TEST_F(AdFixture, WithoutAProviderNothingBreaks) {
    tw.world().DestroyImmediate(provider);
    StartAds();
    tw.StepSeconds(6.0);
    EXPECT_FALSE(ads->IsRewardedAdReady());
    bool failed = false;
    ads->ShowRewardedAd(
        "skip-level", [] {}, [&] { failed = true; });
    tw.StepSeconds(3.5);
    EXPECT_TRUE(failed);
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Warning), 1u);
}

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
    EXPECT_EQ(AdManager::GetAdErrorMessage(AdError::CRITICAL), "");
}

TEST(AdZone, RegistersEachIdOnceForTheWorld) {
    auto tw = std::make_unique<::Test::TestWorld>();
    AdZone::Add("test-zone-a");
    AdZone::Add("test-zone-a", [] { return true; });
    AdZone::Add("test-zone-b", [] { return true; });
    size_t a = 0;
    for (const AdZone& z : AdZone::All()) a += z.Id == "test-zone-a";
    EXPECT_EQ(a, 1u);
    ASSERT_NE(AdZone::Get("test-zone-a"), nullptr);
    EXPECT_FALSE(AdZone::Get("test-zone-a")->ShouldAutoLoad) << "the first registration stands";
    ASSERT_TRUE(AdZone::Get("test-zone-b")->ShouldAutoLoad);
    EXPECT_TRUE(AdZone::Get("test-zone-b")->ShouldAutoLoad());
    EXPECT_FALSE(AdZone::Exists("test-zone-c"));
    EXPECT_EQ(AdZone::Get("test-zone-c"), nullptr);

    tw.reset();
    tw = std::make_unique<::Test::TestWorld>();
    EXPECT_TRUE(AdZone::All().empty()) << "a new world starts without the old one's zones";
}
