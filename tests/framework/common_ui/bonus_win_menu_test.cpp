/*
 * Takes the player through the end of a bonus level: gems are collected, the win menu opens, and
 * the claim and decline buttons appear one after the other. Claiming plays a rewarded advert and
 * multiplies the gems, declining just restarts, and a failed advert changes nothing. Time is
 * stepped to just before or after each delay, and the restart is recognised by the End event.
 */
#include "framework/common_ui/bonus_win_menu.h"

#include <string>

#include "engine/ui/button.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "tests/framework/common_ui/common_ui_fixture.h"

namespace {

// The bonus win menu's node tree as the screen template lays it out, with the transition
// manager its buttons restart the game scene through.
class BonusWinMenuTest : public CommonUiTest::Fixture {
  protected:
    // The base version adds the advert provider and manager and must still run; the transition
    // manager joins them before loading starts.
    void BeforeLoad() override {
        Fixture::BeforeLoad();
        AddSceneTransitions();
    }

    void SetUp() override {
        Fixture::SetUp();
        Engine::Node* screen = ScreenNode("BonusWinMenu");
        Engine::Node* banner = Element("Banner", screen);
        banner->AddComponent<Engine::CanvasGroup>();
        Element("Texts", banner);
        Engine::Node* collected = Element("CollectedGroup", screen);
        collected->AddComponent<Engine::CanvasGroup>();
        collectedText = TextElement("Text", Element("GemGroup", collected));
        claim = Element("ClaimButton", screen);
        claim->AddComponent<Engine::CanvasGroup>();
        claim->AddComponent<Engine::Button>();
        claimText = TextElement("Text", claim);
        noThanks = Element("NoThanksButton", screen);
        noThanks->AddComponent<Engine::CanvasGroup>();
        noThanks->AddComponent<Engine::Button>();
        menu = screen->AddComponent<BonusWinMenu>();
        // Counts scene ends, which is how the tests see that a button restarted the game scene.
        EventManager::AddListener<Events::Core::End>(managers, [this] { ++ends; });
        NextLevel();
        SetRewardedAdReady(true);
        tw.Step();
    }

    // A bonus level in which `count` single gems were picked up, then its win.
    void WinWithGems(int count) {
        for (int i = 0; i < count; ++i) EventManager::Call(Events::Progression::AddGems(1));
        EventManager::Call(Events::Progression::Win());
        ui->Show<BonusWinMenu>(true, true);
        tw.Step();
    }

    // Searches all the events recorded so far for a gem income with this item id and amount,
    // whatever else was sent in between.
    bool SentGemEarning(const std::string& itemId, float amount) const {
        for (const auto& e : analytics.events())
            if (e.kind == Engine::AnalyticsEventKind::Resource &&
                e.flow == Engine::ResourceFlow::Source && e.name == itemId && e.value == amount)
                return true;
        return false;
    }

    Engine::Text* collectedText = nullptr;
    Engine::Node* claim = nullptr;
    Engine::Text* claimText = nullptr;
    Engine::Node* noThanks = nullptr;
    BonusWinMenu* menu = nullptr;
    int ends = 0;
};

TEST_F(BonusWinMenuTest, TwelveGemsClaimedForAVideoAddFortyEightAndRestart) {
    WinWithGems(12);
    // Taken after the win, so the 12 collected gems are already in it. Claiming at x5 makes 60 in
    // total, of which 12 * 4 = 48 are still to be added.
    const int32_t before = gems->GetGemCount();
    EXPECT_TRUE(menu->Showing());
    EXPECT_EQ(collectedText->text, "12");
    EXPECT_FALSE(claim->activeSelf());

    tw.StepSeconds(2.0);  // the claim shows 1.9 s after the menu
    EXPECT_TRUE(claim->activeSelf());
    EXPECT_EQ(claimText->text, "CLAIM x5");
    EXPECT_FALSE(noThanks->activeSelf());

    claim->GetComponent<Engine::Button>()->Press();
    tw.StepSeconds(0.5);
    EXPECT_EQ(gems->GetGemCount(), before + 48);
    EXPECT_FALSE(menu->Showing());
    EXPECT_FALSE(claim->activeSelf());
    // The menu is gone and the gems are added at 0.5 s, but the restart follows later, within 3 s
    // of the press.
    EXPECT_EQ(ends, 0);
    tw.StepSeconds(2.5);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(SentGemEarning("BonusAd", 48));
}

TEST_F(BonusWinMenuTest, NoThanksComesAfterAPauseAndRestartsAtOnce) {
    WinWithGems(0);
    // Together with the next step this brackets the 4.9 s delay: hidden at 4.7 s, visible at 5.1
    // s.
    tw.StepSeconds(4.7);
    EXPECT_FALSE(noThanks->activeSelf());
    tw.StepSeconds(0.4);  // 4.9 s after the menu
    EXPECT_TRUE(noThanks->activeSelf());

    noThanks->GetComponent<Engine::Button>()->Press();
    // One second is enough here, as no gems have to be paid out before the restart.
    tw.StepSeconds(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(menu->Showing());
}

TEST_F(BonusWinMenuTest, AFailedVideoLeavesTheMenuAsItWas) {
    WinWithGems(3);
    // Past both delays of 1.9 s and 4.9 s, so both buttons are visible before the press and must
    // still be so afterwards.
    tw.StepSeconds(5.5);
    const int32_t before = gems->GetGemCount();
    // Only the show fails. The advert stays loaded, so the claim button really gets as far as
    // playing it.
    ads->SetMode(TestAdProviderInterface::Request::REWARDED_SHOW,
                 {TestAdProviderInterface::Behaviour::FAIL});
    claim->GetComponent<Engine::Button>()->Press();
    // As long as a successful claim needs to restart, so an unwanted restart would have been
    // counted by now.
    tw.StepSeconds(3);
    EXPECT_EQ(gems->GetGemCount(), before);
    EXPECT_TRUE(menu->Showing());
    EXPECT_TRUE(claim->activeSelf());
    EXPECT_TRUE(noThanks->activeSelf());
    EXPECT_EQ(ends, 0);
}

}  // namespace
