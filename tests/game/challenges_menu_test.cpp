// The challenges menu on the real templates: its lock and video rules and colours, the boxes,
// the video unlock through a rewarded advert, the back key, the notification badge, and the
// whole loop from the start menu through a challenge and home again.
#include "framework/progression/challenges_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/core/events/events.h"
#include "framework/progression/challenges_notification_controller.h"
#include "tests/game/menus_fixture.h"

using namespace Engine;

namespace {

// Prefix of the button paths: index 0 is found under this path plus "Challenge1".
constexpr const char* LIST = "ChallengesMenu/ScrollRect/ListParent/Challenges/";

// Each test starts with the challenges menu just shown and no time stepped since, so the buttons
// are still popping in. Tests that tap a button step the clock first.
class ChallengesMenuTest : public MenusTest::Fixture {
  protected:
    void SetUp() override {
        // Set before the screens are built; the badge test looks for this button's clone in the
        // start menu.
        uiConfig.startMenuBottomButtons = {{BottomButton::CHALLENGE, 1}};
        Build();
        NextScene();
        ui->ShowChallengesMenu();
        menu = At<ChallengesMenu>("ChallengesMenu");
        ASSERT_NE(menu, nullptr);
    }
    // Indices count from zero, as in the challenge manager, while node names count from one: 14
    // gives "Challenge15".
    std::string Button(int i) const {
        return std::string(LIST) + "Challenge" + std::to_string(i + 1);
    }
    Color ColorOf(int i) const { return At<Image>(Button(i) + "/Button")->color; }
    // Reads the part's own active flag, so the answer does not depend on whether its parents are
    // shown.
    bool Shows(int i, const std::string& part) const {
        return Screen(Button(i) + "/" + part)->activeSelf();
    }
    void Finish(int i) { challenges->GetChallenge(i)->SetFinished(true); }
    bool BoxOpen(const char* box) const { return Visible(std::string("ChallengesMenu/") + box); }

    ChallengesMenu* menu = nullptr;
};

// Alpha is compared as well, because dimming a finished challenge scales all four channels.
void ExpectColor(const Color& got, const Color& want) {
    EXPECT_NEAR(got.r, want.r, 1e-4f);
    EXPECT_NEAR(got.g, want.g, 1e-4f);
    EXPECT_NEAR(got.b, want.b, 1e-4f);
    EXPECT_NEAR(got.a, want.a, 1e-4f);
}

TEST_F(ChallengesMenuTest, AFreshPlayerHasTheFirstChallengeOpenInBlueAndTheRestGreyAndLocked) {
    ExpectColor(ColorOf(0), ChallengesMenu::FIRST_COLOR);
    EXPECT_FALSE(Shows(0, "Lock"));
    EXPECT_TRUE(Shows(0, "NumberLayout/Number"));
    for (int i = 1; i < 15; ++i) {
        SCOPED_TRACE(i);
        // Locked greys darken down the list: index 1 gives 0.03 * 14 + 0.25 = 0.67 and index 14
        // gives 0.03 + 0.25 = 0.28.
        const float g = 0.45f / 15 * static_cast<float>(15 - i) + 0.25f;
        ExpectColor(ColorOf(i), {g, g, g, 1});
        EXPECT_TRUE(Shows(i, "Lock"));
        EXPECT_FALSE(Shows(i, "NumberLayout/Number"));
        EXPECT_FALSE(Shows(i, "NumberLayout/Video"));
    }
    TapOn(Button(1));  // locked: nothing opens
    EXPECT_FALSE(BoxOpen("ChallengeBox"));
}

TEST_F(ChallengesMenuTest, TheGradientRunsBlueGreenYellowRedAndAFinishedChallengeIsDimmed) {
    struct Case {
        int index;
        Color color;
    };
    // With 15 challenges the second colour falls on index 6 and the third on index 9. Index 3 is
    // thus halfway between the first two colours, and index 12 is halfway from the third to the
    // last.
    const Case cases[] = {
        {0, ChallengesMenu::FIRST_COLOR},
        {3, Color::Lerp(ChallengesMenu::FIRST_COLOR, ChallengesMenu::SECOND_COLOR, 0.5f)},
        {6, ChallengesMenu::SECOND_COLOR},
        {9, ChallengesMenu::THIRD_COLOR},
        {12, Color::Lerp(ChallengesMenu::THIRD_COLOR, ChallengesMenu::LAST_COLOR, 0.5f)},
    };
    for (const Case& c : cases)
        ExpectColor(ChallengesMenu::GradientColor(c.index, 15, false), c.color);
    Finish(0);
    // Changing the progress alone is not relied on to redraw anything; the buttons are brought up
    // to date here without a new show.
    menu->UpdateButtons();
    ExpectColor(ColorOf(0), ChallengesMenu::FIRST_COLOR * 0.75f);  // alpha included
    EXPECT_TRUE(Shows(0, "CheckMark"));
    // Finishing the first challenge opens the second, which changes from grey to its full gradient
    // colour.
    ExpectColor(ColorOf(1), ChallengesMenu::GradientColor(1, 15, false));
}

// The buttons are dressed in one pass over the challenges, and only where their look changed:
// after each change of progress between two shows (finished out of order, undone, videos
// watched ahead) they must say what the rules say.
TEST_F(ChallengesMenuTest, EveryButtonShowsWhatTheLockVideoAndBrightnessRulesSayForAnyProgress) {
    // Both lists hold indices counted from zero.
    struct Progress {
        std::vector<int> finished;
        std::vector<int> watched;
    };
    const Progress cases[] = {
        {{}, {}},
        {{0, 1}, {}},
        {{0, 1}, {2}},
        {{0, 2, 3}, {5}},  // the second still open: the third and on stay locked
        {{0, 1, 2, 3, 4, 5, 6}, {8}},
        {{1, 4}, {2, 14}},
    };
    for (const Progress& p : cases) {
        SCOPED_TRACE(testing::PrintToString(p.finished) + " " + testing::PrintToString(p.watched));
        // Progress carries over from the case before, so both flags are cleared on every challenge
        // before this case's are set.
        for (int i = 0; i < 15; ++i) {
            challenges->GetChallenge(i)->SetFinished(false);
            challenges->GetChallenge(i)->SetSpecialUnlockConditionComplete(false);
        }
        for (int i : p.finished) Finish(i);
        for (int i : p.watched)
            challenges->GetChallenge(i)->SetSpecialUnlockConditionComplete(true);
        menu->OnShow();
        for (int i = 0; i < 15; ++i) {
            SCOPED_TRACE(i);
            // The expected look comes from the menu's own rule functions. This loop therefore
            // proves that the buttons follow the rules, while the rules themselves are pinned by
            // the other tests.
            const bool locked = ChallengesMenu::IsChallengeLocked(i);
            EXPECT_EQ(Shows(i, "Lock"), locked);
            EXPECT_EQ(Shows(i, "NumberLayout/Number"), !locked);
            EXPECT_EQ(Shows(i, "NumberLayout/Video"), !locked && ChallengesMenu::IsVideoLocked(i));
            // The tick does not depend on the lock. With 0, 2 and 3 finished, the third challenge
            // shows both its lock and its tick.
            EXPECT_EQ(Shows(i, "CheckMark"), challenges->GetChallenge(i)->IsFinishedOnce());
            // Brightness applies to open challenges only; a locked one has the plain grey.
            ExpectColor(ColorOf(i), locked ? ChallengesMenu::GradientColor(i, 15, true)
                                           : ChallengesMenu::GradientColor(i, 15, false) *
                                                 ChallengesMenu::GetChallengeBrightness(i));
        }
    }
}

TEST_F(ChallengesMenuTest, OnEveryShowTheButtonsPopInOneAfterAnotherFromTheTop) {
    const auto scale = [this](int i) { return Screen(Button(i))->localScale().x; };
    // The second round follows a hide and a new show, and proves that the scales go back to zero
    // instead of staying at one.
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        tw.StepSeconds(0.2);
        EXPECT_GT(scale(0), 0.0f);
        // Compared exactly, since the last button must not have begun to grow. A wait of 0.42 s
        // for index 14 works out at 0.03 s a button.
        EXPECT_EQ(scale(14), 0.0f);  // its turn comes 0.42 s after the show
        tw.StepSeconds(1.5);
        for (int i = 0; i < 15; ++i) EXPECT_NEAR(scale(i), 1.0f, 1e-4f) << i;
        ui->HideChallengesMenu();
        tw.StepSeconds(0.5);
        ui->ShowChallengesMenu();
    }
}

TEST_F(ChallengesMenuTest, EveryThirdChallengeWantsAVideoOnceAndTheWatchedAdvertOpensItsBox) {
    // Indices 2 and 14 are the third and fifteenth challenges. The video rule holds for them even
    // while they are still locked by order.
    EXPECT_TRUE(ChallengesMenu::IsVideoLocked(2));
    EXPECT_FALSE(ChallengesMenu::IsVideoLocked(3));
    EXPECT_TRUE(ChallengesMenu::IsVideoLocked(14));
    // The first two must be finished or the third would stay locked and the tap would open no box.
    Finish(0);
    Finish(1);
    menu->OnShow();
    EXPECT_FALSE(ChallengesMenu::IsChallengeLocked(2));
    EXPECT_TRUE(ChallengesMenu::IsAnyChallengeVideoLocked());
    EXPECT_TRUE(Shows(2, "NumberLayout/Video"));
    // Lets the buttons grow to full size, as OnShow starts their pop-in again.
    tw.StepSeconds(1);
    TapOn(Button(2));
    tw.StepSeconds(0.3);
    EXPECT_TRUE(BoxOpen("VideoBox"));
    EXPECT_FALSE(BoxOpen("ChallengeBox"));
    EXPECT_EQ(At<Text>("ChallengesMenu/VideoBox/Box/TopBar/Title")->text, "Challenge #3");
    Press("ChallengesMenu/VideoBox/Box/Buttons/Start");  // the advert answers at once
    tw.StepSeconds(0.3);
    EXPECT_TRUE(challenges->GetChallenge(2)->IsSpecialUnlockConditionComplete());
    EXPECT_FALSE(BoxOpen("VideoBox"));
    EXPECT_TRUE(BoxOpen("ChallengeBox"));
    EXPECT_EQ(At<Text>("ChallengesMenu/ChallengeBox/Box/TopBar/Title")->text, "Challenge #3");
    EXPECT_FALSE(Shows(2, "NumberLayout/Video"));
    // Index 14 still wants its video, so this answer takes in only challenges that are already
    // open.
    EXPECT_FALSE(ChallengesMenu::IsAnyChallengeVideoLocked());
    // Saved: the flag of the third challenge, after the count and the first two pairs.
    const auto bytes = FileBytes("challenges.bin");
    ASSERT_GE(bytes.size(), 14u);
    // Eight bytes come before the pairs and each challenge takes two. The third pair starts at
    // byte 12 and its second byte, 13, is the video flag, hence the size of at least 14.
    EXPECT_EQ(bytes[8 + 2 * 2 + 1], 1);
}

TEST_F(ChallengesMenuTest, TheBackKeyClosesTheOpenBoxFirstAndThenTheMenu) {
    tw.StepSeconds(1);
    TapOn(Button(0));
    tw.StepSeconds(0.3);
    ASSERT_TRUE(BoxOpen("ChallengeBox"));
    // True means the press was used. The first press may take only the box; the menu has to stay
    // on the stack until the second.
    EXPECT_TRUE(ui->HandleBackButtonPress());
    tw.StepSeconds(0.3);
    EXPECT_FALSE(BoxOpen("ChallengeBox"));
    EXPECT_TRUE(OnStack("ChallengesMenu"));
    EXPECT_TRUE(ui->HandleBackButtonPress());
    EXPECT_FALSE(OnStack("ChallengesMenu"));
    EXPECT_TRUE(OnStack("StartMenu"));
}

TEST_F(ChallengesMenuTest, AChallengeIsPlayedFromTheMenuAndAfterAWinOrALossThePlayerGetsHome) {
    tw.StepSeconds(1);
    TapOn(Button(0));
    tw.StepSeconds(0.3);
    Press("ChallengesMenu/ChallengeBox/Box/Buttons/Start");
    EXPECT_EQ(restarts, 1);
    NextScene();
    ASSERT_TRUE(challenges->IsAnyChallengeActive());
    // The race is played by events alone: the start is raised by hand before each result, and no
    // vehicle is needed.
    EventManager::Call<Events::Progression::Start>();
    Fail();
    // Takes the number counted from one, so this is the challenge at index 0. It only leaves a
    // request, which the next scene carries out.
    ui->ShowChallengeAfterSceneLoad(1);  // the fail menu's "go home"
    NextScene();
    EXPECT_FALSE(challenges->IsAnyChallengeActive());
    EXPECT_TRUE(OnStack("ChallengesMenu"));
    EXPECT_TRUE(BoxOpen("ChallengeBox"));  // the unfinished challenge's box, to try again
    EXPECT_EQ(At<Text>("ChallengesMenu/ChallengeBox/Box/TopBar/Title")->text, "Challenge #1");
    Press("ChallengesMenu/ChallengeBox/Box/Buttons/Start");
    NextScene();
    EventManager::Call<Events::Progression::Start>();
    // Nobody asks for the menu after a win, unlike after the fail above; the next scene opens it
    // by itself.
    Win();
    NextScene();
    EXPECT_TRUE(challenges->GetChallenge(0)->IsFinishedOnce());
    EXPECT_TRUE(OnStack("ChallengesMenu"));
    EXPECT_FALSE(BoxOpen("ChallengeBox"));  // finished: the list only
    tw.StepSeconds(0.5);
    Press("ChallengesMenu/Header/BackButton");
    tw.StepSeconds(0.5);
    // Back to the screens of a waiting level, and nothing else.
    std::vector<std::string> stack;
    for (const auto& e : ui->stack) stack.push_back(e->node()->name());
    // The whole stack is compared in order, so a leftover or doubled screen fails as well.
    EXPECT_EQ(stack, (std::vector<std::string>{"ProgressBar", "ScoreGroup", "StartMenu",
                                               "LevelNumberIndicator"}));
}

TEST_F(ChallengesMenuTest, TheBadgeInvitesFromLevelTwentyUntilTheFirstChallengeIsStarted) {
    // Level 19 is the last one without the badge, so the two calls pin both sides of the limit.
    AtLevel(19);
    EXPECT_FALSE(ChallengesNotificationController::ShouldShow());
    AtLevel(20);
    EXPECT_TRUE(ChallengesNotificationController::ShouldShow());
    ui->HideChallengesMenu();
    auto* badge = At<ChallengesNotificationController>(
        "StartMenu/ButtonsBar/ChallengesButton(Clone)/Notifications/Badge");
    ASSERT_NE(badge, nullptr);
    ui->ShowStartMenu(0);
    tw.Step(2);
    EXPECT_TRUE(badge->showing);
    // Starting is enough to end the invitation; the challenge is neither finished nor even loaded
    // by a new scene here.
    challenges->StartChallenge(0);
    tw.Step();
    EXPECT_FALSE(badge->showing);
    EXPECT_FALSE(ChallengesNotificationController::ShouldShow());
}

}  // namespace
