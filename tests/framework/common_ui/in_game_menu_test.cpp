/*
 * Tests the two optional buttons of the race overlay. Each test first calls Build with its
 * switches, which creates the config component, the button nodes and the menu, and then shows the
 * overlay and reads the buttons back. The skip button needs both its switch and a ready rewarded
 * advert, checked anew on each show, while the restart button depends on its switch alone.
 */
#include "framework/common_ui/in_game_menu.h"

#include <memory>
#include <string>
#include <tuple>

#include "engine/ui/button.h"
#include "framework/common_ui/common_ui.h"
#include "tests/framework/common_ui/common_ui_fixture.h"

namespace {

// The race overlay as its template lays it out, under switches given per test.
class InGameMenuTest : public CommonUiTest::Fixture {
  protected:
    // A separate step and not part of SetUp, since the switches differ per test and the config has
    // to be assigned before the menu is added and starts.
    void Build(bool showRestartButton, bool showSkipLevelButton) {
        auto config = std::make_shared<CommonUiConfig>();
        config->showRestartButton = showRestartButton;
        config->showSkipLevelButton = showSkipLevelButton;
        tw.world().CreateNode("CommonUi")->AddComponent<CommonUi>()->config = config;
        Engine::Node* screen = ScreenNode("InGameMenu");
        restart = Element("RestartButton", screen);
        restartButton = restart->AddComponent<Engine::Button>();
        skip = Element("SkipButton", screen)->AddComponent<Engine::CanvasGroup>();
        screen->AddComponent<InGameMenu>();
        NextLevel();
        tw.Step();
    }
    void ShowMenu() {
        ui->Show<InGameMenu>(false, false);
        tw.Step();
    }
    bool SkipVisible() const {
        // The button can be withheld by an inactive node, by transparency or by ignoring touches,
        // so all three must be in order for it to count as visible.
        return skip->node()->activeSelf() && skip->alpha == 1 && skip->blocksRaycasts;
    }

    Engine::Node* restart = nullptr;
    Engine::Button* restartButton = nullptr;
    Engine::CanvasGroup* skip = nullptr;
};

class SkipButtonTest : public InGameMenuTest,
                       public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(SkipButtonTest, SkipShowsOnlyWhenSwitchedOnAndAnAdvertIsReady) {
    // Combine yields all four pairs of switch and advert; only on with ready expects the button.
    const auto [switchedOn, adReady] = GetParam();
    Build(true, switchedOn);
    SetRewardedAdReady(adReady);
    ShowMenu();
    EXPECT_EQ(InGameMenu::CanShowSkipButton(), switchedOn && adReady);
    EXPECT_EQ(SkipVisible(), switchedOn && adReady);
}
INSTANTIATE_TEST_SUITE_P(SwitchAndAdvert, SkipButtonTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             // Gives names such as "On_Ready" and "Off_NotReady", unique for each
                             // pair.
                             return std::string(std::get<0>(info.param) ? "On" : "Off") +
                                    (std::get<1>(info.param) ? "_Ready" : "_NotReady");
                         });

TEST_F(InGameMenuTest, SkipFollowsTheAdvertEachTimeTheOverlayShows) {
    Build(true, true);
    ShowMenu();
    EXPECT_TRUE(SkipVisible());
    // The overlay isn't hidden in between: a repeated Show alone must make the menu ask about the
    // advert again.
    SetRewardedAdReady(false);
    ShowMenu();
    EXPECT_FALSE(SkipVisible());
}

TEST_F(InGameMenuTest, RestartButtonRaisesRestart) {
    Build(true, true);
    ShowMenu();
    EXPECT_TRUE(restart->activeSelf());
    restartButton->Press();
    EXPECT_EQ(restarts, 1);
}

TEST_F(InGameMenuTest, RestartButtonIsRemovedWhenSwitchedOff) {
    // The skip switch stays on, so the missing restart button can be due only to its own switch.
    Build(false, true);
    ShowMenu();
    EXPECT_FALSE(restart->activeSelf());
}

}  // namespace
