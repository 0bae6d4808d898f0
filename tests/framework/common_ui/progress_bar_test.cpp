/*
 * Tests the level progress bar: the fill that follows progress events, the labels for this level
 * and the next, and the marker for the best failed try. The marker is refreshed at scene start
 * from the stored best percent, so the tests play through a fail and a new scene before they look
 * at it. It stays hidden below ten percent and during a challenge.
 */
#include "framework/common_ui/progress_bar.h"

#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "tests/framework/progression/progression_fixture.h"

namespace {

class ProgressBarTest : public ProgressionTest::Fixture {
  protected:
    static constexpr float WIDTH = 300;

    void SetUp() override {
        Launch();
        Engine::Node* canvas = tw.world().CreateNode("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        Engine::Node* bar = tw.world().CreateNode("ProgressBar", canvas);
        bar->AddComponent<Engine::RectTransform>();
        Engine::Node* fillNode = tw.world().CreateNode("Fill", bar);
        // The fill's width is fixed here because the marker's expected position is worked out from
        // it.
        fillNode->AddComponent<Engine::RectTransform>()->SetSizeDelta({WIDTH, 20});
        fill = fillNode->AddComponent<Engine::Image>();
        marker = tw.world().CreateNode("HighscoreMarker", bar);
        markerRect = marker->AddComponent<Engine::RectTransform>();
        markerGroup = marker->AddComponent<Engine::CanvasGroup>();
        Engine::Node* rectangle = tw.world().CreateNode("Rectangle", marker);
        percentage = tw.world().CreateNode("Text", rectangle)->AddComponent<Engine::Text>();
        current = tw.world().CreateNode("CurrentLevel", bar)->AddComponent<Engine::Text>();
        next = tw.world().CreateNode("NextLevel", bar)->AddComponent<Engine::Text>();
        progressBar = bar->AddComponent<ProgressBar>();
        tw.Step();
    }
    // A failed try at `percent`, then the scene starts again on the same level.
    void FailAt(int32_t percent) {
        // Opens a fresh scene for the try. The second call below makes the bar read the new best,
        // and the short step lets the marker settle before it is checked.
        NextScene();
        Fail(percent);
        NextScene();
        tw.StepSeconds(0.05);
    }

    Engine::Image* fill = nullptr;
    Engine::Node* marker = nullptr;
    Engine::RectTransform* markerRect = nullptr;
    Engine::CanvasGroup* markerGroup = nullptr;
    Engine::Text* percentage = nullptr;
    Engine::Text* current = nullptr;
    Engine::Text* next = nullptr;
    ProgressBar* progressBar = nullptr;
};

TEST_F(ProgressBarTest, StartsEmptyWithThisLevelAndTheNext) {
    EXPECT_FLOAT_EQ(fill->fillAmount, 0);
    EXPECT_EQ(current->text, "1");
    EXPECT_EQ(next->text, "2");
    EXPECT_FLOAT_EQ(markerGroup->alpha, 0);
}

TEST_F(ProgressBarTest, ABestTryOfNinePercentIsHiddenAndTenShowsAtFortyPercentLeftOfCentre) {
    // Below the threshold the bar treats the best try as none at all: highscore and text stay at
    // zero, not at 9.
    FailAt(9);
    EXPECT_FLOAT_EQ(markerGroup->alpha, 0);
    EXPECT_EQ(progressBar->highscore, 0);
    EXPECT_EQ(percentage->text, "0%");

    FailAt(10);
    EXPECT_FLOAT_EQ(markerGroup->alpha, 1);
    EXPECT_EQ(progressBar->highscore, 10);
    EXPECT_EQ(percentage->text, "10%");
    // Measured from the bar's centre: (0.10 - 0.5) * 300 = -120, so a best try of 50 percent would
    // sit at 0.
    EXPECT_NEAR(markerRect->anchoredPosition().x, -0.4f * WIDTH, 1e-3f);
}

TEST_F(ProgressBarTest, TheFillFollowsProgressOverAThirdOfASecondAndEmptiesOnTheNextScene) {
    EventManager::Call(Events::Progression::LevelProgressChanged(0.5f));
    // Less than half of the tween has run, so the fill lies strictly between its start and 0.5.
    tw.StepSeconds(0.15);
    EXPECT_GT(fill->fillAmount, 0.0f);
    EXPECT_LT(fill->fillAmount, 0.5f);
    // A newer value replaces the running tween.
    EventManager::Call(Events::Progression::LevelProgressChanged(0.8f));
    // Counted from the second event alone, which is enough only if the new tween starts at once
    // and doesn't wait for the first to end.
    tw.StepSeconds(0.32);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.8f);
    NextScene();
    EXPECT_FLOAT_EQ(fill->fillAmount, 0);
}

TEST_F(ProgressBarTest, AChallengeShowsItsNumberAndNoMarker) {
    // Makes the marker visible first, so that its absence below is the challenge's doing and not
    // just the lack of a best try.
    FailAt(50);
    ASSERT_FLOAT_EQ(markerGroup->alpha, 1);
    challenges->StartChallenge(2);
    NextScene();
    ASSERT_TRUE(challenges->IsAnyChallengeActive());
    // Challenge index 2 is shown as 3, with 4 as the one after it.
    EXPECT_EQ(current->text, "3");
    EXPECT_EQ(next->text, "4");
    EXPECT_FLOAT_EQ(markerGroup->alpha, 0);
    EXPECT_EQ(progressBar->highscore, 0);
}

}  // namespace
