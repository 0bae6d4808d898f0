// The start menu on the real templates: the bar built from the common UI configuration, its
// locks and badges, the slide timings, the rate guard and the banner strip.
#include "framework/common_ui/start_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "framework/core/config/app.h"
#include "framework/core/social/social_manager.h"
#include "framework/progression/challenges_notification_controller.h"
#include "tests/game/menus_fixture.h"

using namespace Engine;

namespace {

// Fills in the menu configuration but builds nothing: each test may still change the entries, and
// then calls Build and NextScene itself.
class StartMenuTest : public MenusTest::Fixture {
  protected:
    void SetUp() override {
        uiConfig.startMenuMinLevel = 1;
        // The number after each button is the level that unlocks it: challenges at 15, the other
        // two at 1.
        uiConfig.startMenuBottomButtons = {
            {BottomButton::CHALLENGE, 15}, {BottomButton::RATE, 1}, {BottomButton::SKINS, 1}};
    }
    Node* Bar() const { return Screen("StartMenu/ButtonsBar"); }
    std::vector<std::string> BarChildren() const {
        std::vector<std::string> names;
        for (const auto& c : Bar()->children()) names.push_back(c->name());
        return names;
    }
    // Child 0 of the bar is its left end piece, so entry 0 of the configuration is child 1.
    Node* Button(size_t entry) const { return Bar()->GetChild(entry + 1); }
    float BarY() const { return Bar()->GetComponent<RectTransform>()->anchoredPosition().y; }
    StartMenu* Menu() const { return At<StartMenu>("StartMenu"); }
    // The hidden position is the resting one lowered by the bar's height and a further offset. A
    // bar of height 150 resting at 100 would hide at -50 less that offset.
    float Hidden() const {
        return Menu()->buttonsBarInitialY - Menu()->buttonsBarHeight - StartMenu::BAR_HIDE_OFFSET;
    }
};

TEST_F(StartMenuTest, TheBarHoldsTheListsButtonsBetweenItsEndPiecesInOrderAndIsBuiltOnce) {
    Build();
    NextScene();
    const std::vector<std::string> expected = {"LeftEnd", "ChallengesButton(Clone)",
                                               "RateButton(Clone)", "SkinsButton(Clone)",
                                               "RightEnd"};
    EXPECT_EQ(BarChildren(), expected);
    // Another scene and another show must reuse the bar: building it again would add the three
    // buttons a second time.
    NextScene();
    ui->ShowStartMenu(0);
    EXPECT_EQ(BarChildren(), expected);
    // The challenges button opens its menu once it is unlocked.
    AtLevel(15);
    ui->ShowStartMenu(0);
    Button(0)->GetComponent<Engine::Button>()->Press();
    EXPECT_TRUE(OnStack("ChallengesMenu"));
}

TEST_F(StartMenuTest, ALockedButtonReadsItsLevelTakesNoPressAndShowsNoBadge) {
    // Replaces the default lock of 15, so that at level 20 the notification is due while the
    // button is still locked.
    uiConfig.startMenuBottomButtons[0].lockLevel = 25;
    Build();
    AtLevel(20);  // the challenges notification is due: level 20, no challenge played
    ASSERT_TRUE(ChallengesNotificationController::ShouldShow());
    NextScene();
    Node* challenges = Button(0);
    EXPECT_FALSE(challenges->Find("Base")->activeSelf());
    EXPECT_TRUE(challenges->Find("LockedBase")->activeSelf());
    EXPECT_TRUE(challenges->Find("LockIcon")->activeSelf());
    EXPECT_EQ(challenges->Find("LockText")->GetComponent<Text>()->text, "Level 25");
    EXPECT_FALSE(challenges->GetComponent<Engine::Button>()->interactable());
    // The lock wins over the news: a badge here would point to a menu the player cannot open.
    EXPECT_FALSE(challenges->Find("Notifications/Badge")->activeSelf());

    AtLevel(25);  // unlocked on the next show
    // Locks and badges are worked out again on a show, so the new level takes effect without
    // rebuilding the bar.
    ui->ShowStartMenu(0);
    EXPECT_TRUE(challenges->Find("Base")->activeSelf());
    EXPECT_FALSE(challenges->Find("LockText")->activeSelf());
    EXPECT_TRUE(challenges->GetComponent<Engine::Button>()->interactable());
    EXPECT_TRUE(challenges->Find("Notifications/Badge")->activeSelf());
    EXPECT_FALSE(Button(1)->Find("Notifications/Badge")->activeSelf());  // rate has no news
}

// The bar's buttons are found once, when it is built: one that goes later is passed over, and
// the others still follow the level.
TEST_F(StartMenuTest, ABarButtonRemovedAfterTheBarWasBuiltIsPassedOverOnTheNextShows) {
    Build();
    AtLevel(10);
    NextScene();
    // Fetched before the removal. The pointer stays good, since it is a different button that is
    // destroyed.
    Node* challenges = Button(0);
    ASSERT_TRUE(challenges->Find("LockedBase")->activeSelf());
    // Destroyed at once, not at the end of a frame, so the next show already finds the button
    // gone.
    tw.world().DestroyImmediate(Button(1));  // the rate button
    AtLevel(15);
    ui->ShowStartMenu(0);
    EXPECT_TRUE(challenges->Find("Base")->activeSelf());
    EXPECT_FALSE(challenges->Find("LockedBase")->activeSelf());
    EXPECT_TRUE(challenges->GetComponent<Engine::Button>()->interactable());
}

TEST_F(StartMenuTest, TheBadgeRulesCountOnlyAnOpenChallengesButtonAndCapAtTheBadges) {
    // The button's entry, the player's level, whether the challenges notification is due, how many
    // badge nodes the button has, and the count wanted.
    struct Case {
        BottomButtonData entry;
        int32_t level;
        bool due;
        int32_t badges;
        int32_t wanted;
    };
    // The first row meets all the conditions: level 20 is past the lock at 4, the news is due and
    // there is a badge, so 1 is wanted. The next three each break one condition, and the last
    // shows that another kind of button gets 0 even with two badge nodes.
    const Case cases[] = {
        {{BottomButton::CHALLENGE, 4}, 20, true, 1, 1},
        {{BottomButton::CHALLENGE, 4}, 20, false, 1, 0},
        {{BottomButton::CHALLENGE, 25}, 20, true, 1, 0},  // locked
        {{BottomButton::CHALLENGE, 4}, 20, true, 0, 0},   // no badge node
        {{BottomButton::RATE, 1}, 20, true, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartMenu::WantedBadgeCount(c.entry, c.level, c.due, c.badges), c.wanted);
}

TEST_F(StartMenuTest, BelowTheMinimumLevelTheBarStaysHiddenAndFromItSlidesInAfterTheDelay) {
    uiConfig.startMenuMinLevel = 5;
    Build();
    AtLevel(4);
    NextScene();  // shown with the 0.3 s delay
    // A full second is longer than the delay and the slide together, so a bar still hidden was
    // held back by the level.
    tw.StepSeconds(1);
    EXPECT_FLOAT_EQ(BarY(), Hidden());
    AtLevel(5);
    ui->ShowStartMenu(0.3f);
    // Still within the 0.3 s delay, so the bar must not have moved.
    tw.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(BarY(), Hidden());
    // 0.55 s in total is past the 0.5 s that the delay and slide take.
    tw.StepSeconds(0.3);  // the delay and the 0.2 s slide
    EXPECT_FLOAT_EQ(BarY(), Menu()->buttonsBarInitialY);
}

TEST_F(StartMenuTest, WithNoDelayTheBarSlidesInAtOnceFromHiddenOverAFifthOfASecond) {
    Build();
    NextScene();
    tw.StepSeconds(1);
    // The menu is already up, so it is hidden first; the next show then has a whole slide to make.
    ui->Hide("StartMenu", false, false);
    ui->ShowStartMenu(0);
    // Read before any step, so it shows that the slide starts from the hidden position.
    EXPECT_FLOAT_EQ(BarY(), Hidden());
    tw.StepSeconds(0.1);
    EXPECT_GT(BarY(), Hidden());
    EXPECT_LT(BarY(), Menu()->buttonsBarInitialY);
    // 0.22 s in total is just past the 0.2 s slide.
    tw.StepSeconds(0.12);
    EXPECT_FLOAT_EQ(BarY(), Menu()->buttonsBarInitialY);
    EXPECT_GT(Menu()->buttonsBarInitialY, 0);  // resting on the banner strip
    EXPECT_TRUE(Screen("StartMenu/BottomBar")->activeSelf());
}

TEST_F(StartMenuTest, WithBannersOffTheBarRestsAtTheBottomEdgeAndTheStripIsHidden) {
    auto app = std::make_shared<AppConfig>();
    app->bannerAds = false;
    // Set before Build, so that the bar's resting position is worked out with no banner strip
    // beneath it.
    App::SetCurrentConfig(app);
    Build();
    NextScene();
    tw.StepSeconds(1);
    EXPECT_FLOAT_EQ(Menu()->buttonsBarInitialY, 0);
    EXPECT_FLOAT_EQ(BarY(), 0);
    EXPECT_FALSE(Screen("StartMenu/BottomBar")->activeSelf());
}

TEST_F(StartMenuTest, TwoQuickPressesOfTheRateButtonOpenTheRatePageOnce) {
    Build();
    NextScene();
    // Both presses come without a step between them, so the second finds the first still in
    // progress and must be ignored.
    Menu()->OnRateButtonPressed();
    Menu()->OnRateButtonPressed();
    tw.StepSeconds(0.3);
    // Counts the matching log lines instead of looking for one, since a second opening would
    // otherwise go unnoticed.
    int opened = 0;
    for (const auto& entry : tw.log().entries)
        opened += entry.message.starts_with("OS.OpenRatePage") ? 1 : 0;
    EXPECT_EQ(opened, 1);
    // The guard is released afterwards, or the button would be dead for later presses.
    EXPECT_FALSE(Menu()->rateInProgress);
}

TEST_F(StartMenuTest, TheSettingsButtonSwapsTheMenuForTheSettings) {
    Build();
    NextScene();
    tw.StepSeconds(1);
    TapOn("StartMenu/SettingsButton");
    EXPECT_TRUE(OnStack("SettingsMenu"));
    EXPECT_FALSE(OnStack("StartMenu"));
    // With the settings open, a tap must not start the race behind them.
    EXPECT_FALSE(ui->CanStartGame());
}

TEST_F(StartMenuTest, TheShareButtonSharesTheGame) {
    Build();
    // The social manager is added by this test itself and is there before the menu is shown and
    // tapped.
    auto* social = tw.world().CreateNode("Social")->AddComponent<SocialManager>();
    NextScene();
    tw.StepSeconds(1);
    TapOn("StartMenu/ShareButton");
    EXPECT_TRUE(social->inProgress) << "the icon's share has begun";
}

}  // namespace
