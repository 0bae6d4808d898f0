// Which game-scene starts show a cross-promotion advert, which adverts qualify, and what the
// panel reports.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/canvas_group.h"
#include "engine/video/video.h"
#include "framework/core/ads/ad_config.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/ads/test_ad_provider_interface.h"
#include "framework/core/time/game_time.h"
#include "tests/framework/marquee/marquee_fixture.h"

namespace {

using MarqueeTest::Advert;
using MarqueeTest::Fixture;

class MarqueeShowTest : public Fixture {};

TEST_F(MarqueeShowTest, AFirstStartOfflineCopiesTheDefaultVideosAndShowsOne) {
    // Set before Launch, so the game has only its default adverts and the videos in its assets to
    // work with.
    config.online = false;
    Launch();
    Flush();
    for (const char* adId : {"harbor_dash.mp4", "sky_hopper.mp4"}) {
        EXPECT_EQ(std::filesystem::file_size(VideoPath(adId)),
                  std::filesystem::file_size(Engine::Application::assetPath() / "Marquee" / adId))
            << adId;
    }
    MarqueeTest::RecordV2 saved = Saved();
    EXPECT_FALSE(saved.hasReceivedConfigFromServer);
    ASSERT_EQ(saved.ads.size(), 2u);
    EXPECT_EQ(saved.ads[1].adId, "sky_hopper.mp4");
    EXPECT_FALSE(manager->isDownloadHandlerActive);
    EXPECT_TRUE(fake.sent().empty());

    SceneStart();
    // 0.2 seconds lie inside the delay and 0.3 in total lie past it, so a change of AD_DELAY
    // beyond these bounds breaks the test.
    tw.StepSeconds(0.2);
    EXPECT_FALSE(PanelShown()) << "held back for AD_DELAY";
    tw.StepSeconds(0.1);
    ASSERT_TRUE(PanelShown());
    ASSERT_TRUE(panel->marqueeAdData.has_value());
    // Either default advert may be picked, so the expected event and video are built from the one
    // that is shown. The copy keeps its ids for the checks that follow.
    const MarqueeAdData shown = *panel->marqueeAdData;
    EXPECT_EQ(Designs(),
              std::vector<std::string>{"Marquee:" + shown.gameId + ":Ready:" + shown.adId});
    EXPECT_TRUE(panel->videoPlayer()->isPlaying());
    EXPECT_EQ(panel->videoPlayer()->url, *MarqueeAdManager::GetAdFileLocation(shown.adId));
    saved = Saved();
    // The comparison on the right gives 1 for the advert shown and 0 for the other, so this checks
    // both that the view was saved and that it went to one advert only.
    for (const MarqueeAdData& ad : saved.ads) EXPECT_EQ(ad.showCount, ad.adId == shown.adId);
}

// The list of expected results also sets how many scenes the test starts: one for each entry.
struct PacingCase {
    const char* name;
    Store store;
    bool bannerAds;
    int32_t increment;
    std::vector<bool> shown;  // per game-scene start
};

class MarqueePacingTest : public Fixture, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(MarqueePacingTest, TheScenesThatShowAnAdvert) {
    // The store, the banner setting and the increment are put in place before Launch, as a game
    // would have them at its start.
    app.targetStore = GetParam().store;
    app.bannerAds = GetParam().bannerAds;
    app.crossPromotionLevelIncrement = GetParam().increment;
    Launch();
    std::vector<bool> shown;
    for (size_t i = 0; i < GetParam().shown.size(); ++i) {
        SceneStart();
        tw.StepSeconds(0.5);
        shown.push_back(PanelShown());
        // The panel is taken away before the next scene, so each recorded result belongs to its
        // own scene and not to a panel left over from the one before.
        RaceStart();
        EXPECT_FALSE(PanelShown()) << "the race start takes the panel away";
    }
    EXPECT_EQ(shown, GetParam().shown);
}

// The increment counts only on Google Play with banners on: 3 shows an advert on scenes 3 and 6, 0
// on none and -1 on each one. Without banners, or on another store, the same increment of 3 is
// ignored and each scene shows one.
INSTANTIATE_TEST_SUITE_P(
    Stores, MarqueePacingTest,
    ::testing::Values(
        PacingCase{"GooglePlayEveryThird",
                   Store::GOOGLE_PLAY,
                   true,
                   3,
                   {false, false, true, false, false, true}},
        PacingCase{
            "GooglePlayIncrementZeroNever", Store::GOOGLE_PLAY, true, 0, {false, false, false}},
        PacingCase{
            "GooglePlayIncrementMinusOneAlways", Store::GOOGLE_PLAY, true, -1, {true, true, true}},
        PacingCase{
            "GooglePlayWithoutBannersAlways", Store::GOOGLE_PLAY, false, 3, {true, true, true}},
        PacingCase{"OtherStoresAlways", Store::MYKET, true, 3, {true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MarqueeShowTest, TappedInstalledOwnAndVideolessAdvertsAreNeverShown) {
    // Each default advert is ruled out by one reason only. This one has a video in the assets but
    // carries the game's own application id, the next counts as installed, and the last has no
    // video.
    MarqueeAdData own = Advert("self", "harbor_dash.mp4");
    own.gameId = config.applicationId;
    config.defaultAdData = {own, Advert("installed", "sky_hopper.mp4"),
                            Advert("novideo", "missing_video.mp4")};
    MarqueeStore::isGameInstalled = [](const std::string& id) {
        return id == "com.test.installed";
    };
    Launch();
    SceneStart();
    tw.StepSeconds(1.0);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(Designs().empty());

    manager->marqueeAdDataList.push_back(Advert("fresh", "tile_tumble.mp4"));
    // Presence is normally worked out at load or after a download. This advert is added after
    // Launch, so the flag is set by hand.
    manager->marqueeAdDataList.back().adFileExisted = true;
    manager->marqueeAdDataList.back().clicked = true;
    SceneStart();
    tw.StepSeconds(1.0);
    EXPECT_FALSE(PanelShown());
    // Only the tap flag changes between the two scenes, so the panel appearing now proves that the
    // flag alone held it back before.
    manager->marqueeAdDataList.back().clicked = false;
    SceneStart();
    tw.StepSeconds(0.5);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(panel->marqueeAdData->gameId, "com.test.fresh");
}

TEST_F(MarqueeShowTest, ATapHalfASecondInCountsTheViewThenTheClickAndOpensTheStorePage) {
    config.defaultAdData = {Advert("harbor", "harbor_dash.mp4")};
    config.defaultStorePath = "https://store.test/app/";
    Launch();
    SceneStart();
    ASSERT_TRUE(tw.StepUntil([&] { return PanelShown(); }, 1.0));
    tw.StepSeconds(0.5);
    // The tap comes before the view would have been counted on its own, yet the view must be
    // reported first, so that no click is ever counted without its view. The second call must add
    // neither an event nor another opened page.
    panel->OnClick();
    panel->OnClick();  // a second tap in the same frame
    tw.StepSeconds(1.5);
    const std::string game = "Marquee:com.test.harbor:";
    EXPECT_EQ(Designs(), (std::vector<std::string>{game + "Ready:harbor_dash.mp4",
                                                   game + "Impression:harbor_dash.mp4",
                                                   game + "Click:harbor_dash.mp4"}));
    // The address is the store path followed directly by the advert's gameStoreSuffix, so the path
    // has to end with its own slash.
    EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://store.test/app/store.harbor"});
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(Saved().ads.at(0).clicked);

    SceneStart();
    tw.StepSeconds(1.0);
    EXPECT_FALSE(PanelShown()) << "a tapped advert never comes back";
}

TEST_F(MarqueeShowTest, APanelLeftAloneCountsOneViewAndGoesAtTheRaceStart) {
    config.defaultAdData = {Advert("sky", "sky_hopper.mp4")};
    Launch();
    SceneStart();
    // Five seconds are far more than a view needs, so a view counted again on later frames would
    // show up as a second Impression event.
    tw.StepSeconds(5.0);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(panel->impressionComplete);
    const auto designs = Designs();
    EXPECT_EQ(std::count(designs.begin(), designs.end(),
                         "Marquee:com.test.sky:Impression:sky_hopper.mp4"),
              1);
    RaceStart();
    tw.Step();
    EXPECT_FALSE(PanelShown());
}

TEST_F(MarqueeShowTest, AStorePageThatIsNotHttpsIsNotOpened) {
    config.defaultAdData = {Advert("sky", "sky_hopper.mp4")};
    Launch();
    // Changed after Launch, so it is the value used when the tap comes. Joined with the suffix it
    // gives "javascript:alert(1)//store.sky", which must be refused by its scheme before it
    // reaches the opener.
    manager->storePath = "javascript:alert(1)//";
    SceneStart();
    ASSERT_TRUE(tw.StepUntil([&] { return PanelShown(); }, 1.0));
    panel->OnClick();
    EXPECT_TRUE(opener.opened().empty());
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "is not an https address"));
}

TEST_F(MarqueeShowTest, HidingForTheSettingsMenuTakesTheOpacityAndTheTaps) {
    Launch();
    SceneStart();
    ASSERT_TRUE(tw.StepUntil([&] { return PanelShown(); }, 1.0));
    // The panel's node stays active and only its group changes. Both values matter: with the
    // opacity alone at zero, an invisible panel would still take the taps meant for the menu over
    // it.
    auto* group = panelNode->GetComponent<Engine::CanvasGroup>();
    manager->HideAd();
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
    manager->ShowAd();
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->blocksRaycasts);
}

TEST_F(MarqueeShowTest, ADisabledModuleDoesNothing) {
    config.enable = false;
    // An endpoint is given so that the lack of requests can only come from the disabled module and
    // not from a missing address.
    config.catalogueEndpoint = "https://catalogue.test";
    Launch();
    SceneStart();
    tw.StepSeconds(1.0);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(fake.sent().empty());
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

}  // namespace

namespace {

class MarqueeBannerTest : public Fixture {
  protected:
    // Builds the ad system before the marquee starts and shows a banner, on a store where pacing
    // applies. With an increment of 2 the advert is due on the second scene start, then on the
    // fourth.
    void LaunchWithAds() {
        app.targetStore = Store::GOOGLE_PLAY;
        app.crossPromotionLevelIncrement = 2;
        Engine::Node* node = tw.world().CreateNode("Ads");
        node->AddComponent<GameTime>();
        node->AddComponent<TestAdProviderInterface>();
        node->AddComponent<AdConfig>();
        ads = node->AddComponent<AdManager>();
        Launch();
        tw.Step();
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
        // checks would still run.
        ASSERT_TRUE(ads->banner().state().bannerAdVisible);
    }
    AdManager* ads = nullptr;
};

TEST_F(MarqueeBannerTest, TheBannerHidesOnlyForAPanelThatReallyShows) {
    config.defaultAdData = {Advert("harbor", "harbor_dash.mp4")};
    LaunchWithAds();
    manager->marqueeAdDataList[0].clicked = true;  // nothing left to show
    SceneStart();
    // The second start makes an advert due, but the only one has been tapped. The banner must
    // stay, since hiding it as soon as an advert is due would leave the player with neither.
    SceneStart();  // due
    tw.StepSeconds(1.0);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(ads->banner().state().bannerAdVisible);

    manager->marqueeAdDataList[0].clicked = false;
    SceneStart();
    SceneStart();  // due again, and now the panel shows
    tw.StepSeconds(0.5);
    ASSERT_TRUE(PanelShown());
    EXPECT_FALSE(ads->banner().state().bannerAdVisible);
    // The hiding is an override on top of the banner's own state, so it can be lifted later
    // without loading or requesting the banner again.
    EXPECT_TRUE(ads->banner().state().overrideHideBannerAd);

    RaceStart();
    // This is the fifth scene start, when no advert is due, so the override has to be lifted and
    // the banner returns.
    SceneStart();
    tw.Step(2);
    EXPECT_TRUE(ads->banner().state().bannerAdVisible) << "back on the next scene";
}

}  // namespace
