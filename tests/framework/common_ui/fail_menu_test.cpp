/*
 * Drives the fail menu through real events against a hand-built node tree: a Fail event goes out,
 * the menu is shown with that same event, and the tests read back texts, panel state and counters.
 * Reviving runs through a fake advert provider and comes back as a Revive event, on which the
 * fixture hides the menu. Declining goes through the scene transition and is seen as an End event.
 * The countdown, the limit on revives, the challenge variant and the new-record display are each
 * checked this way.
 */
#include "framework/common_ui/fail_menu.h"

#include <algorithm>
#include <any>
#include <string>
#include <tuple>

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "tests/framework/common_ui/common_ui_fixture.h"

namespace {

// The fail menu's node tree as the screen template lays it out, plus the scene transition
// manager its decline button restarts the game scene through.
class FailMenuTest : public CommonUiTest::Fixture {
  protected:
    // The transition manager and any score file have to be in place before the managers load,
    // because what they read at start-up is not read again for the test.
    void BeforeLoad() override {
        Fixture::BeforeLoad();
        AddSceneTransitions();
        BuildScoreFile();
    }
    // Does nothing here, so the ordinary tests run without a saved best score; the record tests
    // override it to place one.
    virtual void BuildScoreFile() {}

    void SetUp() override {
        Fixture::SetUp();
        Engine::Node* screen = ScreenNode("FailMenu");
        banner = Element("Banner", screen);
        Engine::Node* texts = Element("Texts", banner);
        title = TextElement("Text", texts);
        number = TextElement("LevelNumber", texts);
        progress = TextElement("ProgressInfo", screen);
        Engine::Node* panel = Element("SecondChance", screen);
        secondChance = panel->AddComponent<Engine::CanvasGroup>();
        ring = Element("Circle", Element("HeartGroup", panel))->AddComponent<Engine::Image>();
        reviveButton = Element("ReviveButton", panel)->AddComponent<Engine::Button>();
        recordTitle = Element("NewRecordTitle", screen);
        recordScore = TextElement("NewRecordScore", screen);
        Engine::Node* decline = Element("DeclineButton", screen);
        declineButton = decline->AddComponent<Engine::Button>();
        declineText = TextElement("Text", decline);
        // Added last, when each child the menu looks for already exists under its screen.
        menu = screen->AddComponent<FailMenu>();
        // The game's UI manager hides the menu when the race is revived.
        EventManager::AddListener<Events::Progression::Revive>(managers, [this] {
            ++revives;
            ui->Hide<FailMenu>(false, false);
        });
        EventManager::AddListener<Events::Core::End>(managers, [this] { ++ends; });
        // The level starts after the menu and both listeners are there, and the step gives the new
        // component its first frame before a test touches it.
        NextLevel();
        tw.Step();
    }
    // The time scale is static and outlives the test world. Without this reset, the zero set by
    // the frozen-game test would stop game time in later tests of the same process.
    void TearDown() override { Engine::Time::SetTimeScale(1); }

    // The player's vehicle crossed the line behind another; the menu shows with the record.
    void FailAndShow(int32_t percent = 0, bool canRevive = true) {
        // One event object serves twice: broadcast to the listeners, then passed as the argument
        // the menu is shown with, so both see the same percent and revive flag.
        const Events::Progression::Fail fail(percent, canRevive);
        EventManager::Call(fail);
        ui->Show<FailMenu>(false, false, 1, std::any(fail));
        tw.Step();
    }
    // The panel counts as offered only when fully opaque and taking touches. A panel that is still
    // fading, or visible but no longer pressable, gives false.
    bool Offered() const { return secondChance->alpha == 1 && secondChance->blocksRaycasts; }
    void PressRevive() {
        reviveButton->Press();
        tw.Step(3);
    }
    // Looks for one analytics name holding both the zone and "Start". The match is by substring,
    // so "SecondChance" is also found inside "ChallengeSecondChance".
    bool SentRewardedStart(const std::string& zone) const {
        const auto names = analytics.designNames();
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) {
            return n.find(zone) != std::string::npos && n.find("Start") != std::string::npos;
        });
    }

    Engine::Node* banner = nullptr;
    Engine::Text* title = nullptr;
    Engine::Text* number = nullptr;
    Engine::Text* progress = nullptr;
    Engine::CanvasGroup* secondChance = nullptr;
    Engine::Image* ring = nullptr;
    Engine::Button* reviveButton = nullptr;
    Engine::Node* recordTitle = nullptr;
    Engine::Text* recordScore = nullptr;
    Engine::Button* declineButton = nullptr;
    Engine::Text* declineText = nullptr;
    FailMenu* menu = nullptr;
    int revives = 0;
    int ends = 0;
};

class FailMenuProgressTest
    : public FailMenuTest,
      public ::testing::WithParamInterface<std::tuple<int32_t, const char*>> {};

TEST_P(FailMenuProgressTest, BannerNamesTheLostLevelAndHowFarTheRunGot) {
    const auto [percent, expected] = GetParam();
    // Six wins starting from level 1 put the run on level 7, the number expected on the banner.
    for (int won = 0; won < 6; ++won) {
        Win();
        NextLevel();
    }
    FailAndShow(percent);
    EXPECT_EQ(title->text, "Level\nFailed");
    EXPECT_EQ(number->text, "7");
    EXPECT_EQ(progress->text, expected);
    EXPECT_EQ(declineText->text, "Tap to restart");
}
// At 0 percent the progress line stays empty instead of reading "0% Completed".
INSTANTIATE_TEST_SUITE_P(Percents, FailMenuProgressTest,
                         ::testing::Values(std::tuple<int32_t, const char*>{0, ""},
                                           std::tuple<int32_t, const char*>{40, "40% Completed"},
                                           std::tuple<int32_t, const char*>{100, "100% Completed"}),
                         [](const auto& info) {
                             // The percent leads the case name, as in "40Percent", because test
                             // names may hold only letters, digits and underscores.
                             return std::to_string(std::get<0>(info.param)) + "Percent";
                         });

TEST_F(FailMenuTest, BannerPopsInOnRealTimeWhileTheGameIsFrozen) {
    // With the scale at zero, game time stands still, so the banner can reach full size only if
    // its tween runs on unscaled time.
    Engine::Time::SetTimeScale(0);
    FailAndShow();
    EXPECT_LT(banner->localScale().x, 0.1f);
    tw.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(banner->localScale().x, 1.0f);
    EXPECT_TRUE(banner->Find("Texts")->activeSelf());
}

TEST_F(FailMenuTest, TwoRevivesPerLevelThenNoSecondChanceUntilTheNextLevel) {
    // Each pass fails again on the same level, so the use count climbs by one per revive until it
    // reaches the limit.
    for (int i = 0; i < FailMenu::MAX_REVIVE_USE_COUNT; ++i) {
        FailAndShow();
        ASSERT_TRUE(Offered()) << "fail " << i + 1;
        PressRevive();
        EXPECT_EQ(revives, i + 1);
        EXPECT_EQ(menu->GetReviveUseCount(), i + 1);
    }
    // One fail beyond the limit on the same level: the menu shows, but its panel stays transparent
    // and takes no touches.
    FailAndShow();
    EXPECT_FALSE(Offered());
    EXPECT_EQ(secondChance->alpha, 0.0f);
    EXPECT_TRUE(SentRewardedStart("SecondChance"));

    // The restart passes through a scene transition, hence the second of stepping before End is
    // counted.
    declineButton->Press();
    tw.StepSeconds(1);
    EXPECT_EQ(ends, 1);
    // A new level sets the use count back to zero, and the offer returns with it.
    NextLevel();
    EXPECT_EQ(menu->GetReviveUseCount(), 0);
    FailAndShow();
    EXPECT_TRUE(Offered());
}

TEST_F(FailMenuTest, NoSecondChanceWithoutAReadyAdvertOrWhenTheFailForbidsIt) {
    // The two conditions are broken one at a time: first no advert with a fail that permits
    // reviving, then a ready advert with a fail that forbids it. Only the last call meets both.
    SetRewardedAdReady(false);
    FailAndShow();
    EXPECT_FALSE(Offered());
    SetRewardedAdReady(true);
    FailAndShow(0, false);
    EXPECT_FALSE(Offered());
    FailAndShow(0, true);
    EXPECT_TRUE(Offered());
}

TEST_F(FailMenuTest, CountdownEmptiesTheRingOverTenSecondsThenThePanelFades) {
    FailAndShow();
    EXPECT_NEAR(ring->fillAmount, 1.0f, 0.01f);
    // Half of the ten seconds leaves half the ring, and the offer still stands.
    tw.StepSeconds(5);
    EXPECT_NEAR(ring->fillAmount, 0.5f, 0.02f);
    EXPECT_TRUE(Offered());
    // Now about 10.05 s in, just past the end of the countdown. Touches are cut off at once, while
    // the alpha is given another 0.35 s to fade to zero.
    tw.StepSeconds(5.05);
    EXPECT_FALSE(secondChance->blocksRaycasts);
    tw.StepSeconds(0.35);
    EXPECT_EQ(secondChance->alpha, 0.0f);
    // A second fail of the level offers the whole countdown again.
    FailAndShow();
    EXPECT_TRUE(Offered());
    EXPECT_NEAR(ring->fillAmount, 1.0f, 0.01f);
}

TEST_F(FailMenuTest, APressedReviveKeepsThePanelWhenTheAdvertFails) {
    // The advert is ready, so the offer appears, but showing it fails and no reward follows.
    ads->SetMode(TestAdProviderInterface::Request::REWARDED_SHOW,
                 {TestAdProviderInterface::Behaviour::FAIL});
    FailAndShow();
    tw.StepSeconds(4);
    PressRevive();
    EXPECT_EQ(revives, 0);
    // The press stops the countdown with roughly 0.6 of the ring left. Another 8 s would take a
    // running countdown past its ten seconds, so an unchanged fill shows that it stays stopped.
    const float fill = ring->fillAmount;
    tw.StepSeconds(8);
    EXPECT_TRUE(Offered());
    EXPECT_FLOAT_EQ(ring->fillAmount, fill);
}

TEST_F(FailMenuTest, DeclineAndBackKeyRestartTheLevel) {
    FailAndShow();
    declineButton->Press();
    tw.StepSeconds(1);
    EXPECT_EQ(ends, 1);
    FailAndShow();
    EXPECT_TRUE(menu->HandleBackButton());
    tw.StepSeconds(1);
    EXPECT_EQ(ends, 2);
    // Outside a challenge, neither way out asks the UI to open a challenge page.
    EXPECT_TRUE(ui->calls.empty());
}

TEST_F(FailMenuTest, DuringAChallengeTheMenuLeadsBackHomeToThatChallenge) {
    // Challenges are counted from zero here and from one on screen, so index 2 reads as "3" on the
    // banner and as "Challenge 3" in the UI call.
    challenges->StartChallenge(2);
    NextLevel();
    // Points are scored so that the hidden record fields below are tested with a score above zero.
    // Likewise the 40 percent passed next would give a progress text on a common level.
    EventManager::Call(Events::Progression::AddScore(500));
    FailAndShow(40);
    EXPECT_EQ(title->text, "Challenge\nFailed");
    EXPECT_EQ(number->text, "3");
    EXPECT_EQ(progress->text, "");
    EXPECT_EQ(declineText->text, "Tap to go home");
    EXPECT_FALSE(recordTitle->activeSelf());
    EXPECT_FALSE(recordScore->node()->activeSelf());

    PressRevive();
    EXPECT_TRUE(SentRewardedStart("ChallengeSecondChance"));
    FailAndShow();
    const int endsBefore = ends;
    declineButton->Press();
    // The challenge page is requested as soon as the button is pressed, before the transition has
    // had time to run.
    EXPECT_EQ(ui->calls, (std::vector<std::string>{"Challenge 3"}));
    tw.StepSeconds(1);
    EXPECT_EQ(ends, endsBefore + 1);
}

class FailMenuRecordTest : public FailMenuTest {
  protected:
    // A best score of 1000 from earlier runs.
    void BuildScoreFile() override {
        PlaceFile("score.bin", ProgressionTest::Record(0).Int(0).Int(1000).bytes);
    }
    void Score(int32_t points) {
        // The expected texts equal the raw points only while the multiplier is 1.
        ASSERT_EQ(scores->GetScoreMultiplier(), 1);
        EventManager::Call(Events::Progression::AddScore(points));
    }
};

TEST_F(FailMenuRecordTest, ARunPastTheBestScoreShowsTheNewRecord) {
    // 1200 beats the stored 1000, and the menu shows the run's own score, not the difference of
    // 200.
    Score(1200);
    FailAndShow();
    EXPECT_TRUE(recordTitle->activeSelf());
    EXPECT_TRUE(recordScore->node()->activeSelf());
    EXPECT_EQ(recordScore->text, "1200");
}

TEST_F(FailMenuRecordTest, ARunShortOfTheBestScoreShowsNoRecord) {
    Score(800);
    FailAndShow();
    EXPECT_FALSE(recordTitle->activeSelf());
    EXPECT_FALSE(recordScore->node()->activeSelf());
}

}  // namespace
