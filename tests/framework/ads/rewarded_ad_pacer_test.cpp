/*
 * Follows rewarded adverts from loading to the player's reward. A poll keeps three zones loaded,
 * and ShowRewardedAd takes a ready zone, waits briefly for one under an overlay, or gives up.
 * Results show up in the success and failure callbacks, the recorded UI calls, the design events
 * and the provider's call record. StartAds sends a load for each zone at once, so the answers for
 * those loads are set before it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/framework/ads/ad_fixture.h"

using Test::AdFixture;

TEST_F(AdFixture, ARewardedRequestWithoutAnAdvertGivesUpAfterThreeSeconds) {
    // No load is ever answered, so the request can end only by its own time limit.
    SetAllRewarded(Behaviour::CANCEL);
    StartAds();
    int successes = 0;
    int failures = 0;
    ads->ShowRewardedAd(
        "second-chance", [&] { ++successes; }, [&] { ++failures; });
    EXPECT_EQ(ui->calls, std::vector<std::string>{"OnAdRequested"});
    // The two steps bracket the limit: no failure at 2.8 s, exactly one by 3.2 s.
    tw.StepSeconds(2.8);
    EXPECT_EQ(failures, 0);
    tw.StepSeconds(0.4);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    // The order counts: the message comes before the call that ends the request.
    EXPECT_EQ(ui->calls,
              (std::vector<std::string>{"OnAdRequested", "ShowMessage Please try again later",
                                        "OnAdRequestOver"}));
    EXPECT_EQ(provider->CountCalls("ShowRewardedAd"), 0u);
    // The start event marks the request, not the show: it is sent although the provider was never
    // asked to show anything.
    EXPECT_EQ(CountDesign("Monetization:RewardedAd:SecondChance:Start"), 1u);

    // Without a failure callback the timeout still tells the player.
    ads->ShowRewardedAd("skip-level", [&] { ++successes; });
    tw.StepSeconds(3.5);
    // The count covers the whole test, so two means one message from each request.
    EXPECT_EQ(Count("ShowMessage Please try again later"), 2u);
}

TEST_F(AdFixture, ARewardedRequestWaitsForALateAdvert) {
    // One second is within the three a request waits, so the advert arrives while the overlay is
    // up.
    provider->SetMode(Request::REWARDED_LOAD, {Behaviour::DELAY, 1.0f});
    StartAds();
    EXPECT_FALSE(ads->IsRewardedAdReady());
    bool rewarded = false;
    ads->ShowRewardedAd("bonus-level", [&] { rewarded = true; });
    tw.StepSeconds(0.5);
    EXPECT_FALSE(rewarded);
    // At 1.5 s the load has been answered and the advert shown without a second request from the
    // caller.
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
    // Exactly one more load: the two zones that were not shown still hold their adverts.
    EXPECT_EQ(provider->CountCalls("LoadRewardedAd"), loads + 1);
    EXPECT_EQ(AdManager::GetRewardedZoneState(shown)->state, State::READY);
}

TEST_F(AdFixture, TheShownZoneIsDrawnAmongTheReadyOnes) {
    StartAds();
    std::set<std::string> shown;
    std::set<int> handles;
    // With even draws, the chance that a given zone is missed 30 times is (2/3)^30, about 5 in a
    // million, so the check on all three zones is practically stable.
    for (int i = 0; i < 30; ++i) {
        ads->ShowRewardedAd("skip-level", [] {});
        // Leaves the shown zone time to load again, so that the next draw has all three to choose
        // from.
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
    // State and handle are written together because a show passes on the handle stored in its
    // zone.
    AdManager::GetRewardedZoneState("rewarded-2")->loadedAdHandle = 42;
    // One hit could be luck. Five in a row from an even draw among three zones would happen once
    // in 243 runs.
    for (int i = 0; i < 5; ++i) {
        ads->ShowRewardedAd("skip-level", [] {});
        tw.Step();
        EXPECT_EQ(provider->calls().back().zone, "rewarded-2");
        EXPECT_EQ(std::any_cast<int>(provider->shownHandles().back()), 42);
        // The show has used the advert up and the provider answers no loads, so the zone is made
        // ready by hand for the next round.
        AdManager::GetRewardedZoneState("rewarded-2")->state = State::READY;
        AdManager::GetRewardedZoneState("rewarded-2")->loadedAdHandle = 42;
    }
}

TEST_F(AdFixture, AnUnansweredLoadIsIssuedAgainAfterTwentySeconds) {
    SetAllRewarded(Behaviour::CANCEL);
    StartAds();
    EXPECT_EQ(provider->CountCalls("LoadRewardedAd"), 3u);
    // The age of a load is looked at only when a poll runs, so the new request comes with the
    // first poll past the limit rather than at 20 s sharp.
    tw.StepSeconds(21.0);
    EXPECT_EQ(provider->CountCalls("LoadRewardedAd"), 3u)
        << "polls within 20 s leave a pending load alone";
    EXPECT_EQ(ZoneState(1), State::LOADING);
    tw.StepSeconds(1.5);  // the poll at 22 s
    EXPECT_EQ(provider->CountCalls("LoadRewardedAd"), 6u);
    // One request event for each of the zone's two loads.
    EXPECT_EQ(CountDesign("Monetization:RewardedAd:Rewarded2:Request"), 2u);
}

TEST_F(AdFixture, FailedLoadsAreRetriedByThePoll) {
    SetAllRewarded(Behaviour::FAIL);
    StartAds();
    // A failed load puts the zone straight back to idle, which lets the next poll try it without
    // the 20 s wait.
    EXPECT_EQ(ZoneState(3), State::IDLE);
    tw.StepSeconds(AdManager::REWARDED_AD_LOAD_TRY_INTERVAL + 0.2);
    EXPECT_EQ(provider->CountCalls("LoadRewardedAd"), 6u);
    SetAllRewarded(Behaviour::SUCCEED);
    tw.StepSeconds(AdManager::REWARDED_AD_LOAD_TRY_INTERVAL);
    EXPECT_EQ(ZoneState(3), State::READY);
    // Three rounds of three zones: two that failed and one that succeeded.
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
    // Only a completed advert sends the finish event, and only an incomplete one shows a message.
    // A provider that throws counts as an ordinary failure.
    const Case cases[] = {
        {Behaviour::SUCCEED, 1, 0, {}, 1},
        {Behaviour::FAIL, 0, 1, {}, 0},
        {Behaviour::INCOMPLETE, 0, 1, {"ShowMessage Please watch the ad completely"}, 0},
        {Behaviour::THROW, 0, 1, {}, 0},
    };
    StartAds();
    for (const Case& c : cases) {
        provider->SetMode(Request::REWARDED_SHOW, {c.behaviour});
        // Both recordings pile up over the loop and must be emptied for the counts to belong to
        // one case.
        ui->calls.clear();
        analytics.Clear();
        int successes = 0;
        int failures = 0;
        ads->ShowRewardedAd(
            "challenge-second-chance", [&] { ++successes; }, [&] { ++failures; });
        // Ends the show and gives time to load again. The expected UI lists contain no overlay
        // calls, so each case has to find an advert ready.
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
    // Left by the throwing case: the exception is caught and logged under the name of the call.
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Warning, "ShowRewardedAd"));
}

TEST_F(AdFixture, AProviderThatLetsTheUserWaitIsAskedToShowWithoutAZone) {
    SetAllRewarded(Behaviour::CANCEL);
    provider->userWaitingForRewardedAdOk = true;
    StartAds();
    // Readiness comes from the provider's flag alone, since no zone ever gets an advert here.
    EXPECT_TRUE(ads->IsRewardedAdReady());
    bool rewarded = false;
    ads->ShowRewardedAd("skip-level", [&] { rewarded = true; });
    tw.Step();
    EXPECT_TRUE(rewarded);
    EXPECT_EQ(provider->calls().back(),
              (TestAdProviderInterface::Call{"ShowRewardedAd", "undefined"}));
    // Without a zone there is no load to take a handle from, so an empty one is passed.
    EXPECT_FALSE(provider->shownHandles().back().has_value());
}
