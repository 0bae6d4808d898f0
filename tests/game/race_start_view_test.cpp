#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/render/render.h"
#include "game/race/race_rig.h"
#include "game/vehicle/vehicle.h"
#include "tests/support/test_world.h"

using namespace Engine;

namespace {

// Where the vehicles stand in the race camera's view a moment after the tap, for one level:
// the rivals that are off the picture, named by their place.
std::string RivalsOutOfView(int level) {
    ::Test::TestWorld tw{0.02f};
    Screen::SetSize(576, 1024);
    RaceRig rig(/*withCamera=*/true);
    rig.LoadLevel(level);
    rig.SetDna("R");
    rig.StartRace();
    tw.StepSeconds(0.1);
    const Camera* camera = Camera::main();
    if (!camera) return "no camera";
    std::string out;
    for (Vehicle* v : tw.world().FindObjectsOfType<Vehicle>()) {
        if (v->IsPlayer()) continue;
        // The middle of the model and its top, with a margin for the screen's edges.
        for (float up : {1.0f, 3.0f}) {
            const Vector3 p =
                camera->WorldToViewportPoint(v->node()->position() + Vector3(0, up, 0));
            if (p.z <= 0 || p.x < 0.02f || p.x > 0.98f || p.y < 0.02f || p.y > 0.98f) {
                const Vector3 at = v->node()->position();
                out += " (" + std::to_string(static_cast<int>(at.x)) + ", " +
                       std::to_string(static_cast<int>(at.z)) + ")";
                break;
            }
        }
    }
    return out;
}

}  // namespace

TEST(RaceStartView, EveryRivalIsInTheRaceCameraAtTheStartOfEveryLevel) {
    for (int level = 1; level <= 30; ++level)
        EXPECT_EQ(RivalsOutOfView(level), "") << "level " << level;
}
