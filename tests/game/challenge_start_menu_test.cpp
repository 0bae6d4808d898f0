// The challenge start menu on the real screen templates: its home button gives the challenge up,
// the scene restarts on the common level that was due and the challenges menu opens on it.
#include "framework/progression/challenge_start_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/assets.h"
#include "engine/ui/ui.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "game/state/game_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/framework/progression/progression_fixture.h"

using namespace Engine;

namespace {

class ChallengeStartMenuTest : public ProgressionTest::Fixture {
  protected:
    // A failed ASSERT here ends the setup and gtest then skips the test body, so the tests can use
    // these pointers unchecked.
    void SetUp() override {
        // The overlay the transition manager covers the restart with.
        Node* other = tw.world().CreateNode("Other");
        Node* overlay = tw.world().CreateNode("SceneTransitionOverlay");
        overlay->SetParent(other);
        overlay->AddComponent<RectTransform>();
        overlay->AddComponent<Canvas>();
        overlay->AddComponent<CanvasGroup>();
        Launch();
        managers->AddComponent<SceneTransitionManager>();
        managers->AddComponent<GameManager>();
        root = Instantiate(Resources::Load("Game/UiManager"));
        ASSERT_NE(root, nullptr);
        ui = root->GetComponent<UiManager>();
        EventManager::AddListener<Events::Core::End>(managers, [this] { ++ends; });
        NextScene();
        // The challenge is asked for first and checked as active only after the next scene, which
        // is where its start menu appears.
        challenges->StartChallenge(2);
        NextScene();
        ASSERT_TRUE(challenges->IsAnyChallengeActive());
        tw.StepSeconds(1.0);  // the menu comes after a short wait
        menuNode = root->Find("Canvas/ChallengeStartMenu");
        ASSERT_NE(menuNode, nullptr);
        menu = menuNode->GetComponent<ChallengeStartMenu>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(Ui::IsActive(menuNode));
        // Drops any End events raised by the scene changes above, so that a test counts only those
        // its own tap causes.
        ends = 0;
    }
    // Empty entries on the stack are passed over rather than read.
    bool OnStack(const std::string& name) const {
        for (const auto& e : ui->stack)
            if (e && e->node()->name() == name) return true;
        return false;
    }
    // Taps the middle of the button as laid out on screen: with x = 100 and width 40 that is 120.
    // The tap goes through real input, so a covered or misplaced button would fail the test.
    void TapHome() {
        auto* rect = menuNode->Find("HomeButton")->GetComponent<RectTransform>();
        const Rect r = rect->ScreenRect();
        tw.Tap(Vector2(r.x + r.width / 2, r.y + r.height / 2));
    }

    Node* root = nullptr;
    UiManager* ui = nullptr;
    Node* menuNode = nullptr;
    ChallengeStartMenu* menu = nullptr;
    int ends = 0;
};

TEST_F(ChallengeStartMenuTest, HomeGivesTheChallengeUpAndOpensTheChallengesMenuOnIt) {
    Challenge* challenge = challenges->GetActiveChallenge();
    ASSERT_FALSE(challenge->IsTryOver());
    // Emptied so that the wait below ends on a level announced after the tap, not on one left from
    // the setup.
    announced.clear();
    TapHome();
    EXPECT_TRUE(challenge->IsTryOver());
    // The challenge was started by index 2, but this field holds its number counted from one.
    EXPECT_EQ(ui->challengeToShowAfterSceneLoad, 3);
    EXPECT_EQ(GameManager::instance->state,
              GameManager::State::READY_TO_PLAY);  // no race was started

    ASSERT_TRUE(tw.StepUntil([this] { return ends > 0 && !announced.empty(); }, 3));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(challenges->IsAnyChallengeActive());
    EXPECT_EQ(announced.back(),
              (ProgressionTest::Announced{Events::Progression::LevelType::COMMON, 1}));
    tw.Step(2);  // Init comes at the end of the restart's frame
    EXPECT_TRUE(OnStack("ChallengesMenu"));
    // The request is used up when the menu opens; -1 means that none is waiting.
    EXPECT_EQ(ui->challengeToShowAfterSceneLoad, -1);
    // Giving up ends the try but must not count as finishing the challenge.
    EXPECT_FALSE(challenge->IsFinishedOnce());
}

TEST_F(ChallengeStartMenuTest, ATapBesideTheHomeButtonLeavesTheChallengeAlone) {
    Challenge* challenge = challenges->GetActiveChallenge();
    tw.Tap(Vector2(20, 20));
    // The home button's restart shows up within 3 seconds at most in the test above; here a second
    // passes and no End may have come.
    tw.StepSeconds(1.0);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(challenge->IsTryOver());
    EXPECT_TRUE(challenges->IsAnyChallengeActive());
    EXPECT_EQ(ui->challengeToShowAfterSceneLoad, -1);
}

}  // namespace
