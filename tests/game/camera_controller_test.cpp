#include "game/camera/camera_controller.h"

#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "game/race/race_rig.h"
#include "tests/support/test_world.h"

using namespace Engine;

namespace {

// The race widens the view; the next level's editor must look as the first one did.
TEST(CameraController, EveryLevelStartsWithTheEditorsFieldOfView) {
    ::Test::TestWorld tw{0.02f};
    RaceRig rig(/*withCamera=*/true);
    rig.LoadLevel(1);
    ASSERT_NE(Camera::main(), nullptr);
    const float editor = Camera::main()->fieldOfView;
    rig.SetDna("R");
    rig.StartRace();
    EXPECT_FLOAT_EQ(Camera::main()->fieldOfView, CameraController::RACE_FOV);
    ASSERT_NE(editor, CameraController::RACE_FOV);
    rig.LoadLevel(2);
    EXPECT_FLOAT_EQ(Camera::main()->fieldOfView, editor);
}

}  // namespace
