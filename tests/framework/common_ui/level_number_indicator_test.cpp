/*
 * Tests the level label, which is rewritten when the indicator starts and at each scene start
 * after that. The label takes the common level's number, or the challenge's number while one is
 * being played.
 */
#include "framework/common_ui/level_number_indicator.h"

#include "tests/framework/common_ui/common_ui_fixture.h"

namespace {

class LevelNumberIndicatorTest : public CommonUiTest::Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        Engine::Node* screen = ScreenNode("LevelNumberIndicator");
        text = TextElement("Text", screen);
        screen->AddComponent<LevelNumberIndicator>();
        NextScene();
        ui->Show<LevelNumberIndicator>();  // as the game's manager does on Init
        tw.Step();                         // the indicator starts
    }
    Engine::Text* text = nullptr;
};

TEST_F(LevelNumberIndicatorTest, ReadsTheCommonLevelOnStartAndAfterEachInit) {
    EXPECT_EQ(text->text, "Level 1");
    // The override alone isn't expected to change the label; the scene start that follows does.
    levels->_OverrideLevel(Events::Progression::LevelType::COMMON, 12);
    NextScene();
    EXPECT_EQ(text->text, "Level 12");
    Win();
    NextScene();
    EXPECT_EQ(text->text, "Level 13");
}

TEST_F(LevelNumberIndicatorTest, ReadsTheChallengeNumberWhileAChallengeIsPlayed) {
    // Index 2 is shown as #3, since the label counts from one.
    challenges->StartChallenge(2);
    NextScene();
    EXPECT_EQ(text->text, "Challenge #3");
    Fail();  // the try is over at the end of the scene
    NextScene();
    EXPECT_EQ(text->text, "Level 1");
}

}  // namespace
