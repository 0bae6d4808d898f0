/*
 * Sets up one race through a rig in the current world: load the level, choose the parts, start.
 * The level must be built first because the bot's choice of parts reads its node; with no node to
 * read, the part set is R.
 */
#include "app/race_view.h"

#include <cmath>

#include "engine/core/core.h"
#include "game/autoplay/autoplay.h"
#include "game/level/level_generator.h"
#include "game/race/race_rig.h"
#include "game/vehicle/vehicle.h"
#include "game/walls/wall.h"

namespace Racer {

namespace {
constexpr float kLaneHalfWidth = 5;
}

RaceView::RaceView(int level, const std::string& dna)
    : rig_(std::make_unique<RaceRig>(/*withCamera=*/true)) {
    rig_->LoadLevel(level);
    std::string parts = dna;
    if (parts.empty()) {
        Engine::Node* built =
            LevelGenerator::instance ? LevelGenerator::instance->level.Get() : nullptr;
        parts = built ? Autoplay::ChooseDna(*built) : std::string("R");
    }
    rig_->SetDna(parts);
    rig_->StartRace();
}

// Defined here because the header only declares RaceRig, and unique_ptr needs the full type to
// delete it.
RaceView::~RaceView() = default;

bool RaceView::PlayerNearWall(float distance) const {
    const Vehicle* player = rig_->player();
    if (!player) return false;
    const Engine::Vector3 at = player->node()->position();
    for (const Wall* wall : Engine::World::Current().FindObjectsOfType<Wall>()) {
        const Engine::Vector3 w = wall->node()->position();
        const float ahead = w.z - at.z;
        // A player at z 100 and a wall at z 108 give 8 ahead, near enough for a distance of 10; at
        // z 95 the wall is behind and ignored.
        if (std::abs(w.x - at.x) < kLaneHalfWidth && ahead >= 0 && ahead <= distance &&
            wall->RemainingBricks() > 0)
            return true;
    }
    return false;
}

bool RaceView::Finished() const {
    return rig_->result() != RaceRig::Result::NONE;
}

}  // namespace Racer
