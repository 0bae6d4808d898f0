/*
 * Checks that the transition overlay starts in the main camera's background colour, or in black
 * without a camera.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "tests/support/test_world.h"

using namespace Engine;

TEST(OverlayStartColor, IsTheMainCamerasSkyFullyOpaque) {
    ::Test::TestWorld tw;
    EXPECT_EQ(SceneTransitionManager::GetOverlayStartColor(), Color::Black());  // no camera yet
    Node* cam = tw.world().CreateNode("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->backgroundColor = Color(0.2f, 0.4f, 0.6f, 0.5f);
    // Alpha 0.5 becomes 1; red, green and blue pass through.
    EXPECT_EQ(SceneTransitionManager::GetOverlayStartColor(), Color(0.2f, 0.4f, 0.6f, 1.0f));
}
