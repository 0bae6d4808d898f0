/*
 * Plays scenes against a scripted advert provider on stepped time and checks when a full-screen
 * advert is loaded, held back and shown. A test fixes the provider's answers, calls StartAds,
 * moves on with SceneStart or PlayLevel and steps the clock. The outcome is read from the
 * provider's call record, the pacing state behind Interstitial() and the design events. StartAds
 * already sends the first load, so answer modes, zones and configs meant for that load must be set
 * before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/ads/ad_fixture.h"

namespace {

using Test::AdFixture;
using Behaviour = TestAdProviderInterface::Behaviour;

// Makes the wait between interstitials long enough to observe; the test above the ten-second one
// runs with no interval at all.
class TenSecondAdConfig final : public AdConfigBase {
  public:
    float GetInterstitialAdInterval() override { return 10.0f; }
};

}  // namespace

// Removes one obstacle at a time within a single run, so each count of zero can be put down to one
// condition: first scene, no race started, bonus level.
TEST_F(AdFixture,
       InterstitialsComeOnlyAfterAStartedRaceAndNeverOnTheFirstSceneOrBeforeABonusLevel) {
    StartAds();
    SceneStart();  // the first game scene of the run
    tw.StepSeconds(1.0);
    EXPECT_EQ(provider->CountCalls("ShowInterstitialAd"), 0u);
    // The first scene shows nothing, yet it must leave a valid, non-negative start time for the
    // interval.
    EXPECT_GE(Interstitial().interstitialTimerStart, 0.0f);

    SceneStart();  // restarted from the editor: no race was started
    tw.StepSeconds(1.0);
    EXPECT_EQ(provider->CountCalls("ShowInterstitialAd"), 0u);

    // Set before PlayLevel so that it applies to the scene being entered. The race condition is
    // met this time, which leaves the bonus level as the only thing holding the advert back.
    bonusLevel = true;
    PlayLevel();
    tw.StepSeconds(1.0);
    EXPECT_EQ(provider->CountCalls("ShowInterstitialAd"), 0u);

    bonusLevel = false;
    PlayLevel();
    // Together with the next step this brackets the show: nothing at 0.2 s, shown by 0.4 s.
    tw.StepSeconds(0.2);
    EXPECT_EQ(provider->CountCalls("ShowInterstitialAd"), 0u) << "waits for the new scene first";
    tw.StepSeconds(0.2);
    EXPECT_EQ(provider->CountCalls("ShowInterstitialAd"), 1u);
    EXPECT_EQ(CountDesign("Monetization:InterstitialAd:Start"), 1u);
    EXPECT_EQ(Interstitial().sessionInterstitialAdCount, 1);
    EXPECT_TRUE(Interstitial().interstitialAdPlaying);
    // One second after the level the advert is over, and the playing flag must have dropped by
    // itself.
    tw.StepSeconds(0.6);
    EXPECT_FALSE(Interstitial().interstitialAdPlaying);

    // The loader fetches the next one and, with no interval, it is due again at once.
    tw.StepSeconds(1.0);
    EXPECT_TRUE(ads->IsInterstitialAdReady());
    PlayLevel();
    tw.StepSeconds(0.5);
    EXPECT_EQ(provider->CountCalls("ShowInterstitialAd"), 2u);
    EXPECT_EQ(provider->shownHandles().size(), 2u);
}

TEST_F(AdFixture, ARewardedAdvertRestartsTheInterstitialInterval) {
    // The provider's node carries its own config. It is switched off before StartAds so that the
    // ten-second one is picked up, which the interval check below confirms.
    providerNode->GetComponent<AdConfig>()->SetEnabled(false);
    Engine::Node* configNode = tw.world().CreateNode("Config");
    configNode->AddComponent<TenSecondAdConfig>();
    StartAds();
    EXPECT_EQ(Interstitial().interstitialAdInterval, 10.0f);
    SceneStart();
    // Eleven seconds exceed the interval of ten, so an interstitial is due before the rewarded
    // advert resets the wait.
    tw.StepSeconds(11.0);
    EXPECT_TRUE(ads->ShouldShowInterstitialAd());

    bool rewarded = false;
    ads->ShowRewardedAd("skip-level", [&] { rewarded = true; });
    tw.StepSeconds(0.5);
    EXPECT_TRUE(rewarded);
    EXPECT_TRUE(Interstitial().rewardedAdInterstitialDisableActive);
    // Over 11 s had passed before the rewarded advert; a value under one second shows that the
    // interval was started afresh.
    EXPECT_LT(ads->GetTimeSinceLastInterstitial(), 1.0f);
    EXPECT_FALSE(ads->ShouldShowInterstitialAd());
    // A level was played and the scene changed, so only the restarted interval keeps the advert
    // away here.
    PlayLevel();
    tw.StepSeconds(1.0);
    EXPECT_EQ(provider->CountCalls("ShowInterstitialAd"), 0u);

    tw.StepSeconds(8.0);
    EXPECT_TRUE(ads->ShouldShowInterstitialAd());
    PlayLevel();
    tw.StepSeconds(0.5);
    EXPECT_EQ(provider->CountCalls("ShowInterstitialAd"), 1u);
    EXPECT_FALSE(Interstitial().rewardedAdInterstitialDisableActive);
}

TEST_F(AdFixture, VideoInterstitialsAlternateWithPlainOnes) {
    // Must come before StartAds, after which the video zone is expected to exist.
    provider->multipleInterstitialZones = true;
    StartAds();
    EXPECT_TRUE(AdZone::Exists("interstitial-video"));
    SceneStart();
    // The loader asks again 5 s after each request, once the last one was shown.
    PlayLevel();
    tw.StepSeconds(AdManager::INTERSTITIAL_AD_LOAD_TRY_INTERVAL);
    PlayLevel();
    tw.StepSeconds(AdManager::INTERSTITIAL_AD_LOAD_TRY_INTERVAL);
    // Two shows go with three loads: a plain one at the start, a video one after the first show
    // and a plain one after the second, which is still waiting to be shown.
    EXPECT_EQ(provider->CountCalls("ShowInterstitialAd"), 2u);
    EXPECT_EQ(InterstitialLoadZones(),
              (std::vector<std::string>{"interstitial", "interstitial-video", "interstitial"}));
}

TEST_F(AdFixture, FiveFailedLoadsSwitchTheInterstitialZone) {
    provider->multipleInterstitialZones = true;
    provider->SetMode(Request::INTERSTITIAL_LOAD, {Behaviour::FAIL});
    StartAds();
    // Loads go out at 0, 1, 2, 3 and 4 intervals, which makes five; the extra second leaves room
    // for the last to fail.
    tw.StepSeconds(4 * AdManager::INTERSTITIAL_AD_LOAD_TRY_INTERVAL + 1.0);
    EXPECT_EQ(InterstitialLoadZones(), std::vector<std::string>(5, "interstitial"));
    // Giving up on a zone counts as one skip and clears the try count, so the next zone gets five
    // tries of its own.
    EXPECT_EQ(Interstitial().sessionInterstitialAdSkipCount, 1);
    EXPECT_EQ(Interstitial().currentInterstitialAdZoneTryCount, 0);
    // Six more intervals bring six more loads: five use up the video zone and the sixth is back on
    // the plain one, 11 in all.
    tw.StepSeconds(AdManager::INTERSTITIAL_AD_LOAD_TRY_INTERVAL * 6);
    std::vector<std::string> expected(5, "interstitial");
    expected.insert(expected.end(), 5, "interstitial-video");
    expected.push_back("interstitial");
    EXPECT_EQ(InterstitialLoadZones(), expected);
    // The load event stands for a successful load, so eleven failures leave none.
    EXPECT_EQ(CountDesign("Monetization:InterstitialAd:Load"), 0u);
}

TEST_F(AdFixture, ASingleInterstitialZoneNeverSwitches) {
    provider->SetMode(Request::INTERSTITIAL_LOAD, {Behaviour::FAIL});
    StartAds();
    // Loads at 0 to 7 intervals make eight, well past the five failures that would switch zones if
    // there were a second one.
    tw.StepSeconds(7 * AdManager::INTERSTITIAL_AD_LOAD_TRY_INTERVAL);
    EXPECT_EQ(InterstitialLoadZones(), std::vector<std::string>(8, "interstitial"));
    EXPECT_EQ(Interstitial().sessionInterstitialAdSkipCount, 0);
}

// A first interstitial load that never answers, or whose success comes only after it was
// given up; the load after it answers in 10 s, so the late success lands while it is pending.
namespace {

struct UnansweredLoadCase {
    const char* name;
    TestAdProviderInterface::Mode firstLoad;
    // GoogleTest picks this up to print the case's name in messages instead of the raw bytes of
    // the struct.
    friend void PrintTo(const UnansweredLoadCase& c, std::ostream* os) { *os << c.name; }
};

class AnUnansweredInterstitialLoad : public AdFixture,
                                     public ::testing::WithParamInterface<UnansweredLoadCase> {};

}  // namespace

TEST_P(AnUnansweredInterstitialLoad, IsGivenUpAfterTwentySecondsAndTheNextOneIsShown) {
    provider->SetMode(Request::INTERSTITIAL_LOAD, GetParam().firstLoad);
    StartAds();
    SceneStart();
    // Changed only after StartAds has sent the first load, so that load keeps the case's own
    // behaviour and just the later ones take 10 s.
    provider->SetMode(Request::INTERSTITIAL_LOAD, {Behaviour::DELAY, 10.0f});
    tw.StepSeconds(19.5);
    EXPECT_TRUE(Interstitial().interstitialAdLoading);
    EXPECT_EQ(provider->CountCalls("LoadInterstitialAd"), 1u);

    // Given up like a failed load, and the loader asks again at once.
    tw.StepSeconds(1.0);
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Warning, "\"interstitial\""));
    EXPECT_EQ(Interstitial().currentInterstitialAdZoneTryCount, 1);
    EXPECT_EQ(provider->CountCalls("LoadInterstitialAd"), 2u);
    // Kept so that the end of the test can prove the shown advert came from the second load and
    // not from the abandoned one.
    const int followingHandle = provider->lastLoadHandle();

    // The clock is now at 25.5 s. The late answer at 25 s must neither make an advert ready nor
    // end the pending load nor clear the try count.
    tw.StepSeconds(5.0);  // past the first load's late success
    EXPECT_FALSE(ads->IsInterstitialAdReady());
    EXPECT_TRUE(Interstitial().interstitialAdLoading);
    EXPECT_EQ(Interstitial().currentInterstitialAdZoneTryCount, 1);

    // At 30.5 s the second load, sent just after 20 s, has had its 10 s. Its success clears the
    // try count and sends the one load event.
    tw.StepSeconds(5.0);
    EXPECT_TRUE(ads->IsInterstitialAdReady());
    EXPECT_EQ(Interstitial().currentInterstitialAdZoneTryCount, 0);
    EXPECT_EQ(CountDesign("Monetization:InterstitialAd:Load"), 1u);
    PlayLevel();
    tw.StepSeconds(0.5);
    ASSERT_EQ(provider->CountCalls("ShowInterstitialAd"), 1u);
    EXPECT_EQ(std::any_cast<int>(provider->shownHandles().back()), followingHandle);
}

// The 25 s of the late case must lie between the 20 s limit and the second load's answer at about
// 30 s, or the late success would not meet a pending load.
INSTANTIATE_TEST_SUITE_P(AdFixture, AnUnansweredInterstitialLoad,
                         ::testing::Values(UnansweredLoadCase{"Never", {Behaviour::CANCEL}},
                                           UnansweredLoadCase{"Late", {Behaviour::DELAY, 25.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdFixture, VideoAlternationFollowsTheInterval) {
    struct Case {
        int interval;
        int shownCount;
        bool video;
    };
    // A turn is video when the number shown plus one is a multiple of the interval: with interval
    // 3 and 2 shown, the third is video. Intervals of zero or below give no video turn.
    const Case cases[] = {{2, 0, false}, {2, 1, true},  {2, 2, false},  {3, 1, false},
                          {3, 2, true},  {0, 1, false}, {-1, 1, false}, {1, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(InterstitialAdPacer::IsVideoTurn(c.interval, c.shownCount), c.video)
            << c.interval << " " << c.shownCount;

    // The pacer counts the interstitials so far and the skips asked about.
    provider->multipleInterstitialZones = true;
    StartAds();
    ASSERT_EQ(Interstitial().sessionInterstitialAdCount, 0);
    // With none shown, a skip of 0 asks about the first advert, which is plain, and a skip of 1
    // about the second, which is video.
    EXPECT_FALSE(ads->ShouldNextInterstitialAdBeVideo(0));
    EXPECT_TRUE(ads->ShouldNextInterstitialAdBeVideo(1));
    AdManager::SharedPacing().interstitialAdVideoInterval = 1;
    EXPECT_TRUE(ads->ShouldNextInterstitialAdBeVideo(0));
    // Even at interval 1, where each turn would be video, the answer is no without a second zone.
    provider->multipleInterstitialZones = false;
    EXPECT_FALSE(ads->ShouldNextInterstitialAdBeVideo(0));
}
