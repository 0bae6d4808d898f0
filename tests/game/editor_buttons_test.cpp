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

}  // namespace
