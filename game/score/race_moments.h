#pragma once
// Watches the player's race for what the race screen tells of it: the player's share of the
// track, for the level's progress bar, and praise at the moments that earn it. A rival
// overtaken is worth tier 1, a wall in the player's lane brought down tier 2, and a clean run
// into the last stretch in the lead, never thrown back by a wall, tier 3.
#include <vector>

#include "engine/core/core.h"

class Finish;
class Vehicle;
class Wall;

class RaceMoments final : public Engine::Component {
  public:
    static constexpr int OVERTAKE_TIER = 1;
    static constexpr int WALL_TIER = 2;
    static constexpr int CLEAN_FINISH_TIER = 3;
    static constexpr float LAST_STRETCH = 40;    // units before the line
    static constexpr float LANE_HALF_WIDTH = 5;  // a wall this close sideways is in the lane
    static constexpr float PROGRESS_STEP = 0.01f;

    void OnEnable() override;
    void Update() override;

  private:
    struct Rival {
        Engine::Ref<Vehicle> vehicle;
        bool ahead = false;
    };
    struct StandingWall {
        Engine::Ref<Wall> wall;
        bool standing = true;
    };

    void OnStart();
    void OnRevive();
    void ReportProgress(float z, bool always);
    void WatchRivals(const Vehicle& player);
    void WatchWalls(const Vehicle& player);
    void WatchLastStretch(const Vehicle& player);
    void NoteRivalsPlaces(const Vehicle& player);
    static void Praise(int tier);

    Engine::Ref<Vehicle> player_;
    Engine::Ref<Finish> finish_;
    std::vector<Rival> rivals_;
    std::vector<StandingWall> walls_;
    float startZ_ = 0;
    float reported_ = 0;
    bool watching_ = false;
    bool thrownBack_ = false;
    bool cleanRunPraised_ = false;
    bool registered_ = false;
};
