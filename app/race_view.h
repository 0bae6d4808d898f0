#pragma once
// One level raced straight away, without the menus: the game's race camera, the player's
// vehicle with a given part set (or the bot's choice for the level) and the level's rivals. The
// window uses it to show a race and photograph it at a chosen moment.
#include <memory>
#include <string>

class RaceRig;

namespace Racer {

class RaceView {
  public:
    // Builds level `level` in the current world and starts the race; an empty dna takes the
    // parts the bot would pick for the level.
    RaceView(int level, const std::string& dna);
    ~RaceView();

    // The player's vehicle is at most `distance` short of a standing wall in its lane.
    bool PlayerNearWall(float distance) const;
    // The player has crossed the line.
    bool Finished() const;

  private:
    std::unique_ptr<RaceRig> rig_;
};

}  // namespace Racer
