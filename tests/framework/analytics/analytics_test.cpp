/*
 * Pins down the exact events that the analytics calls send, since reports depend on names and
 * values staying the same. Each check puts a recording capture in place, makes a call and compares
 * the recorded event as a whole. Design events are covered by a table, gem sources by a list, and
 * values outside the enumerations must leave the recording empty.
 */
#include "framework/core/analytics/analytics.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/analytics_capture.h"

using Engine::AnalyticsEvent;

namespace {

// One row of the table: the call to make, the name and value it must produce, and a label that
// tells a failing row from the others.
struct DesignCase {
    const char* label;
    std::function<void()> send;
    std::string name;
    float value;
};

}  // namespace

TEST(Analytics, DesignEventsCarryTheirExactNamesAndValues) {
    // Dimensions are joined by colons, and a call without a value reports 1. So A, B, C with 2.5
    // becomes "A:B:C" at 2.5, while A, B alone becomes "A:B" at 1.
    const std::vector<DesignCase> cases = {
        {"one dimension", [] { Analytics::SendCustomEvent("Alpha", 4.0f); }, "Alpha", 4.0f},
        {"two dimensions", [] { Analytics::SendCustomEvent("A", "B"); }, "A:B", 1.0f},
        {"three dimensions", [] { Analytics::SendCustomEvent("A", "B", "C", 2.5f); }, "A:B:C",
         2.5f},
        {"four dimensions", [] { Analytics::SendCustomEvent("A", "B", "C", "D"); }, "A:B:C:D",
         1.0f},
        {"button", [] { Analytics::OnButtonPressed("Play"); }, "GUI:Button:Play", 1.0f},
        {"screen time", [] { Analytics::AddScreenTime("Shop", 12.5f); }, "GUI:ScreenTime:Shop",
         12.5f},
        {"share", [] { Analytics::OnShare(); }, "Social:Share", 1.0f},
        {"instagram", [] { Analytics::OnInstagram(); }, "Social:Instagram", 1.0f},
        {"switch off", [] { Analytics::OnPreferenceChange("Sound", false); },
         "Preferences:Sound:Off", 1.0f},
        {"switch on", [] { Analytics::OnPreferenceChange("Vibration", true); },
         "Preferences:Vibration:On", 1.0f},
        {"text value", [] { Analytics::OnPreferenceChange("Language", "German"); },
         "Preferences:Language:German", 1.0f},
        {"rewarded request", [] { Analytics::OnRewardedAdRequest("Rewarded1"); },
         "Monetization:RewardedAd:Rewarded1:Request", 1.0f},
        {"rewarded load", [] { Analytics::OnRewardedAdLoad("Rewarded3"); },
         "Monetization:RewardedAd:Rewarded3:Load", 1.0f},
        {"rewarded start", [] { Analytics::OnRewardedAdStart("SkipLevel"); },
         "Monetization:RewardedAd:SkipLevel:Start", 1.0f},
        {"rewarded finish", [] { Analytics::OnRewardedAdFinish("SecondChance"); },
         "Monetization:RewardedAd:SecondChance:Finish", 1.0f},
        {"interstitial request", [] { Analytics::OnInterstitialAdRequest(); },
         "Monetization:InterstitialAd:Request", 1.0f},
        {"interstitial load", [] { Analytics::OnInterstitialAdLoad(); },
         "Monetization:InterstitialAd:Load", 1.0f},
        {"interstitial start", [] { Analytics::OnInterstitialAdStart(); },
         "Monetization:InterstitialAd:Start", 1.0f},
    };
    // The capture is created anew for each row, so the size check also catches a call that sends
    // two events. It is an ASSERT because the next line reads the first element.
    for (const DesignCase& c : cases) {
        ::Test::AnalyticsCapture capture;
        c.send();
        ASSERT_EQ(capture.events().size(), 1u) << c.label;
        EXPECT_EQ(capture.events()[0], AnalyticsEvent::Design(c.name, c.value)) << c.label;
    }
}

TEST(Analytics, EarnedGemsAreReportedUnderTheirSourcesItemId) {
    // The item ids are written out rather than derived from the enumerators, so a changed spelling
    // on either side fails here.
    const std::vector<std::pair<Analytics::GemSource, std::string>> sources = {
        {Analytics::GemSource::IAP, "IAP"},
        {Analytics::GemSource::LEVEL_REWARD, "LevelReward"},
        {Analytics::GemSource::CHALLENGE_REWARD, "ChallengeReward"},
        {Analytics::GemSource::BONUS, "Bonus"},
        {Analytics::GemSource::BONUS_AD, "BonusAd"},
        {Analytics::GemSource::AD, "Ad"},
        {Analytics::GemSource::CHEST, "Chest"},
        {Analytics::GemSource::SOCIAL, "Social"},
        {Analytics::GemSource::ROULETTE, "Roulette"},
    };
    for (const auto& [source, itemId] : sources) {
        ::Test::AnalyticsCapture capture;
        // The whole number 50 must arrive as a float amount, with currency "Gem" and item type
        // "Default" for each source.
        Analytics::OnEarnGems(50, source);
        ASSERT_EQ(capture.events().size(), 1u) << itemId;
        EXPECT_EQ(capture.events()[0], AnalyticsEvent::Resource(Engine::ResourceFlow::Source, "Gem",
                                                                50.0f, "Default", itemId));
    }
}

TEST(Analytics, SourcesAndSinksOutsideTheEnumerationSendNothing) {
    ::Test::AnalyticsCapture capture;
    // Casts produce values no enumerator has, one past the nine sources and one below them. Such a
    // value must be dropped without an event, not reported under an empty or wrong item id.
    Analytics::OnEarnGems(10, static_cast<Analytics::GemSource>(9));
    Analytics::OnEarnGems(10, static_cast<Analytics::GemSource>(-1));
    Analytics::OnSpendGems(10, static_cast<Analytics::GemSink>(1));
    EXPECT_TRUE(capture.events().empty());

    // A valid sink on the same capture shows that it was recording all along, so the empty result
    // above means that nothing was sent.
    Analytics::OnSpendGems(30, Analytics::GemSink::SKIN);
    ASSERT_EQ(capture.events().size(), 1u);
    EXPECT_EQ(capture.events()[0], AnalyticsEvent::Resource(Engine::ResourceFlow::Sink, "Gem",
                                                            30.0f, "Default", "Skin"));
}

TEST(Analytics, ErrorsAreSentWithErrorSeverity) {
    ::Test::AnalyticsCapture capture;
    // The text must come through unchanged, with severity Error.
    Analytics::OnError("Download failed");
    ASSERT_EQ(capture.events().size(), 1u);
    EXPECT_EQ(capture.events()[0],
              AnalyticsEvent::Error(Engine::ErrorSeverity::Error, "Download failed"));
}
