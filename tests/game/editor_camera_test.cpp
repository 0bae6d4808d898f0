#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "tests/game/race_fixture.h"

using namespace Engine;

// The garage's parts-box strip is drawn by its own camera over the editor; in the race it
// would cover the track, so it is off from the race's start until the next editor phase.
TEST(EditorCamera, TheGaragesBoxCameraDrawsInTheEditorOnly) {
    ::Test::RaceFixture race;
    Node* garage = Instantiate(Resources::Load("Game/Garage"));
    ASSERT_NE(garage, nullptr);
    Node* boxCameraNode = garage->Find("PartsBoxes/BoxCamera");
    ASSERT_NE(boxCameraNode, nullptr);
    auto* boxCamera = boxCameraNode->GetComponent<Camera>();
    ASSERT_NE(boxCamera, nullptr);
    auto drawn = [&] {
        for (Camera* c : Camera::allCameras())
            if (c == boxCamera) return true;
        return false;
    };

    race.Raise<Events::Core::PreInit>();
    race.Raise<Events::Core::Init>();
    EXPECT_TRUE(drawn());
    race.Raise<Events::Game::FinishEditing>();
    EXPECT_FALSE(drawn());
    race.StepSeconds(1);
    EXPECT_FALSE(drawn());
    race.Raise<Events::Core::Init>();  // the next level's editor
    EXPECT_TRUE(drawn());
}
