#pragma once
// One race of a level in a world of its own, as the level solver runs them: the shared random
// generator seeded, the rivals optionally moved along the track, the player on a given part set
// (or the one the track calls for), stepped until someone crosses or time runs out.
#include <string>

#include "game/race/race_rig.h"

struct RaceTrial {
    int level = 1;
    std::string dna;         // the player's parts; ignored when calledFor is set
    bool calledFor = false;  // race the part set the level's track calls for
    int seed = 1;
    float headOffset = 0;  // metres the rivals start further along the track
};

struct TrialOutcome {
    RaceRig::Result result = RaceRig::Result::NONE;
    double time = 0;
    std::string rivals;     // the computer vehicles' part sets
    std::string calledFor;  // the part set the level's track calls for
    bool operator==(const TrialOutcome&) const = default;
};

// Only the first across the line wins, so the race is lost once a rival crosses; undecided
// after two minutes of game time, it ends with no result.
TrialOutcome RunRaceTrial(const RaceTrial& trial);

// "Base" for the part set without parts, else the dna itself.
std::string DnaName(const std::string& dna);
