// The editor's buttons as the game scene carries them.
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/ui/button.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "tests/support/test_world.h"

using namespace Engine;

namespace {

// The restart button hides while the player builds, pops in for the race and takes the player
// back through the level restart.
TEST(EditorRestartButton, ShowsForTheRaceAndRestartsTheLevel) {
    ::Test::TestWorld tw;
    Node* managers = tw.world().CreateNode("Managers");
    managers->AddComponent<EventManager>();
    int restarts = 0;
    EventManager::AddListener<Events::Progression::Restart>(managers, [&restarts] { ++restarts; });
    Node* editor = Instantiate(Resources::Load("UI/EditorCanvas"));
    ASSERT_NE(editor, nullptr);
    Node* restart = editor->Find("RestartButton");
    ASSERT_NE(restart, nullptr);

    EventManager::Call<Events::Core::Init>();
    EXPECT_EQ(restart->localScale(), Vector3(0));
    EventManager::Call<Events::Game::FinishEditing>();
    tw.StepSeconds(0.5);
    EXPECT_EQ(restart->localScale(), Vector3(1));
    EXPECT_EQ(restarts, 0);
    restart->GetComponent<Button>()->Press();
    EXPECT_EQ(restarts, 1);
}

// The editor's canvas draws under the result menus: its restart must not show through their
// shade after a win or a loss, and comes back with a revived race.
TEST(EditorRestartButton, HidesUnderTheResultMenusAndReturnsWithARevive) {
    ::Test::TestWorld tw;
    tw.world().CreateNode("Managers")->AddComponent<EventManager>();
    Node* editor = Instantiate(Resources::Load("UI/EditorCanvas"));
    ASSERT_NE(editor, nullptr);
    Node* restart = editor->Find("RestartButton");
    ASSERT_NE(restart, nullptr);
    auto race = [&] {
        EventManager::Call<Events::Core::Init>();
        EventManager::Call<Events::Game::FinishEditing>();
        tw.StepSeconds(0.5);
        ASSERT_EQ(restart->localScale(), Vector3(1));
    };
    race();
    EventManager::Call(Events::Progression::Win(0, false, 0));
    tw.StepSeconds(0.5);
    EXPECT_EQ(restart->localScale(), Vector3(0));
    race();
    EventManager::Call(Events::Progression::Fail(0, true));
    tw.StepSeconds(0.5);
    EXPECT_EQ(restart->localScale(), Vector3(0));
    EventManager::Call<Events::Progression::Revive>();
    tw.StepSeconds(0.5);
    EXPECT_EQ(restart->localScale(), Vector3(1));
}

// The prompt before the first tap: shown when the race begins, gone at the tap.
TEST(TapToStartPrompt, ShowsFromTheRaceStartUntilTheFirstTap) {
    ::Test::TestWorld tw;
    tw.world().CreateNode("Managers")->AddComponent<EventManager>();
    Node* editor = Instantiate(Resources::Load("UI/EditorCanvas"));
    ASSERT_NE(editor, nullptr);
    Node* prompt = editor->Find("TapToStart");
    ASSERT_NE(prompt, nullptr);
    EventManager::Call<Events::Core::Init>();
    tw.Step();
    EXPECT_EQ(prompt->localScale(), Vector3(0));
    EventManager::Call<Events::Game::FinishEditing>();
    EventManager::Call<Events::Progression::Start>();
    tw.StepSeconds(1.0);
    EXPECT_GT(prompt->localScale().x, 0.9f);
    tw.Tap(Vector2(288, 400));
    tw.Step();
    EXPECT_EQ(prompt->localScale(), Vector3(0));
}

}  // namespace
