/*
 * Covers the two advert providers and the icon that marks advert buttons. AdProviderInterface
 * answers requests inside the call itself, both on its own and under a running AdManager.
 * TestAdProviderInterface answers according to a mode for each kind of request, set from code or
 * by console commands, and can delay an answer or withhold it. AdIcon is checked once for each
 * store, because the configured store decides whether it shows an image or a text.
 */
#include "framework/core/ads/ad_provider_interface.h"

#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "framework/core/ads/ad_icon.h"
#include "framework/core/console/debug_console.h"
#include "tests/framework/ads/ad_fixture.h"

namespace {

using ::Test::AdFixture;
using Request = TestAdProviderInterface::Request;
using Behaviour = TestAdProviderInterface::Behaviour;

}  // namespace

// No frame is stepped between the requests and the comparison, so the callbacks must have run
// before each call returned. The list also fixes their order.
TEST(AdProviderInterface, CompletesEveryRequestAtOnce) {
    ::Test::TestWorld tw;
    auto* provider = tw.world().CreateNode("Ads")->AddComponent<AdProviderInterface>();
    EXPECT_EQ(AdProviderInterfaceBase::instance.Get(), provider);
    std::vector<std::string> answers;
    provider->LoadRewardedAd(
        "rewarded-1",
        [&](const std::string& z, const std::any& h) {
            // The suffix would appear if the provider passed a handle. The expected "loaded
            // rewarded-1" has none, so the handle must be empty.
            answers.push_back("loaded " + z + (h.has_value() ? " with handle" : ""));
        },
        [&](const std::string&, AdError) { answers.push_back("load failed"); });
    // The first name is the place that offers the reward and the second the zone that was loaded.
    // The reward callback gets the first, hence "reward skip-level".
    provider->ShowRewardedAd(
        "skip-level", "rewarded-1", [&](const std::string& z) { answers.push_back("reward " + z); },
        [&](const std::string&) { answers.push_back("failed"); },
        [&](const std::string&) { answers.push_back("incomplete"); }, {});
    provider->LoadInterstitialAd(
        "interstitial",
        [&](const std::string& z, const std::any&) { answers.push_back("loaded " + z); },
        [&](const std::string&, AdError) { answers.push_back("load failed"); });
    provider->ShowBannerAd(
        "banner", [&](const std::string& z) { answers.push_back("visible " + z); },
        [&](const std::string&, AdError) { answers.push_back("banner failed"); });
    EXPECT_EQ(answers, (std::vector<std::string>{"loaded rewarded-1", "reward skip-level",
                                                 "loaded interstitial", "visible banner"}));
    // An invented name is included to show that the answer does not depend on the zone.
    for (const char* zone : {"interstitial", "banner", "skip-level", "roulette", "anything"})
        EXPECT_EQ(provider->GetZoneId(zone), "undefined");
    EXPECT_FALSE(provider->HasMultipleInterstitialZones());
    EXPECT_TRUE(provider->IsAggressive());
    EXPECT_EQ(provider->GetNonAggressiveDelay(), 180.0f);
    EXPECT_TRUE(provider->IsKillSwitchEnabled());
    EXPECT_FALSE(provider->RequiresManualBannerRefresh());
    EXPECT_EQ(provider->GetManualBannerRefreshInterval(), 60.0f);
    EXPECT_FALSE(provider->IsUserWaitingForRewardedAdOk());
}

TEST_F(AdFixture, TheShippedAdapterRewardsWithinTheFrame) {
    // The test provider goes before the other is added, so the two never exist together. The
    // fixture's provider pointer is dangling afterwards, and only helpers that do not use it may
    // follow.
    tw.world().DestroyImmediate(provider);
    providerNode->AddComponent<AdProviderInterface>();
    StartAds();
    EXPECT_TRUE(ads->IsRewardedAdReady());
    EXPECT_TRUE(ads->IsInterstitialAdReady());
    EXPECT_TRUE(Banner().bannerAdVisible);
    bool rewarded = false;
    ads->ShowRewardedAd("second-chance", [&] { rewarded = true; });
    // One step is enough for the whole path from request to reward. The empty list of UI calls
    // shows that no waiting notice or error message came up on the way.
    tw.Step();
    EXPECT_TRUE(rewarded);
    EXPECT_TRUE(ui->calls.empty());
    EXPECT_EQ(CountDesign("Monetization:RewardedAd:SecondChance:Finish"), 1u);
}

// A refused word returns false and leaves the mode as it was, which is why BANNER still reads
// SUCCEED after two bad attempts. "incomplete" is valid for showing a rewarded advert but not for
// a banner.
TEST(TestAdProviderInterface, TakesTheConsolesWords) {
    ::Test::TestWorld tw;
    auto* provider = tw.world().CreateNode("Ads")->AddComponent<TestAdProviderInterface>();
    EXPECT_TRUE(provider->SetMode("rewarded-show", "incomplete"));
    EXPECT_EQ(provider->GetMode(Request::REWARDED_SHOW).behaviour, Behaviour::INCOMPLETE);
    EXPECT_FALSE(provider->SetMode("banner", "incomplete")) << "only a view can be broken off";
    EXPECT_FALSE(provider->SetMode("banner", "explode"));
    EXPECT_FALSE(provider->SetMode("popup", "fail"));
    EXPECT_EQ(provider->GetMode(Request::BANNER).behaviour, Behaviour::SUCCEED);

    DInternal::DebugConsole::Execute("adtest interstitial-load fail");
    EXPECT_EQ(provider->GetMode(Request::INTERSTITIAL_LOAD).behaviour, Behaviour::FAIL);
    // This command sets two things at once, the DELAY behaviour and its length. The value 2.5 is
    // exact in a float, so it can be compared for equality.
    DInternal::DebugConsole::Execute("adtestdelay rewarded-load 2.5");
    EXPECT_EQ(provider->GetMode(Request::REWARDED_LOAD).behaviour, Behaviour::DELAY);
    EXPECT_EQ(provider->GetMode(Request::REWARDED_LOAD).delay, 2.5f);
    DInternal::DebugConsole::Execute("adtest banner nonsense");
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Warning, "nonsense"));
}

// With frames of 0.1 seconds the banner's answer is due at 1.0. It is checked at 0.8 and 1.2, two
// frames to either side, so rounding cannot decide the result. The cancelled load stays unanswered
// for over 6 seconds, yet both requests are still counted as calls.
TEST(TestAdProviderInterface, DelaysAndCancelsAnswers) {
    ::Test::TestWorld tw(0.1f);
    auto* provider = tw.world().CreateNode("Ads")->AddComponent<TestAdProviderInterface>();
    provider->SetMode(Request::BANNER, {Behaviour::DELAY, 1.0f});
    provider->SetMode(Request::INTERSTITIAL_LOAD, {Behaviour::CANCEL});
    int visible = 0;
    int loaded = 0;
    // The failure callback is null, which fits here because neither a delayed nor a cancelled
    // request reports a failure.
    provider->ShowBannerAd(
        "banner", [&](const std::string&) { ++visible; }, nullptr);
    provider->LoadInterstitialAd(
        "interstitial", [&](const std::string&, const std::any&) { ++loaded; }, nullptr);
    tw.StepSeconds(0.8);
    EXPECT_EQ(visible, 0);
    tw.StepSeconds(0.4);
    EXPECT_EQ(visible, 1);
    tw.StepSeconds(5.0);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(provider->CountCalls("ShowBannerAd"), 1u);
    EXPECT_EQ(provider->CountCalls("LoadInterstitialAd"), 1u);
}

TEST(AdIcon, ShowsTheIconExceptOnGooglePlay) {
    for (Store store : {Store::UNDEFINED, Store::APP_STORE, Store::GOOGLE_PLAY, Store::CAFE_BAZAAR,
                        Store::MYKET}) {
        ::Test::TestWorld tw;
        AppConfig config;
        config.targetStore = store;
        App::SetCurrentConfig(std::make_shared<AppConfig>(config));
        Engine::Node* button = tw.world().CreateNode("Button");
        auto* image = button->AddComponent<Engine::Image>();
        Engine::Node* text = tw.world().CreateNode("Text", button);
        button->AddComponent<AdIcon>();
        tw.Step();
        // Image and text are opposites: on Google Play the image is disabled and the text node
        // active, and on the other four stores the reverse.
        const bool icon = store != Store::GOOGLE_PLAY;
        EXPECT_EQ(image->enabled(), icon) << static_cast<int>(store);
        EXPECT_EQ(text->activeSelf(), !icon) << static_cast<int>(store);
    }
}
