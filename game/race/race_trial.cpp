/*
 * Runs one seeded race from a new world to an outcome. It loads the level, shifts the rivals if
 * asked, picks the dna and starts the race, then steps fixed frames until the player has a result,
 * a rival crosses or the time runs out.
 */
#include "game/race/race_trial.h"

#include <algorithm>
#include <vector>

#include "framework/core/utils/d_random.h"
#include "game/autoplay/autoplay.h"
#include "game/level/level_generator.h"

namespace {

constexpr double kMaxRaceSeconds = 120;
constexpr float kFrameTime = 1.0f / 30.0f;

std::string RivalDnas() {
    std::string out;
    for (Vehicle* v : Engine::World::Current().FindObjectsOfType<Vehicle>())
        if (!v->IsPlayer()) out += (out.empty() ? "" : " ") + DnaName(v->dna);
    return out;
}

}  // namespace

// An empty dna needs a visible name, or it would vanish from the space-separated list of rivals.
std::string DnaName(const std::string& dna) {
    return dna.empty() ? std::string("Base") : dna;
}

TrialOutcome RunRaceTrial(const RaceTrial& trial) {
    Engine::World world;
    // Seeded before the rig is built, so random draws made while building and loading follow the
    // seed too.
    Utils::DRandom::R() = Utils::DRandom::Generator(trial.seed);
    RaceRig rig;
    rig.LoadLevel(trial.level);
    std::vector<Vehicle*> rivals;
    for (Vehicle* v : world.FindObjectsOfType<Vehicle>())
        if (!v->IsPlayer()) rivals.push_back(v);
    if (trial.headOffset != 0)
        for (Vehicle* v : rivals)
            v->node()->SetPosition(v->node()->position() + Engine::Vector3(0, 0, trial.headOffset));
    Engine::Node* built =
        LevelGenerator::instance ? LevelGenerator::instance->level.Get() : nullptr;
    // Worked out even when trial.dna is used, because the outcome reports it.
    const std::string wanted = built ? Autoplay::ChooseDna(*built) : std::string();
    rig.SetDna(trial.calledFor ? wanted : trial.dna);
    rig.StartRace();
    const auto rivalAcross = [&] {
        return std::any_of(rivals.begin(), rivals.end(), [](Vehicle* v) { return v->hasFinished; });
    };
    // The float 1/30 is slightly above the true value, so 120 divided by it falls just short of
    // 3600 and is cut to 3599.
    const int frames = static_cast<int>(kMaxRaceSeconds / kFrameTime);
    int frame = 0;
    for (; frame < frames && rig.result() == RaceRig::Result::NONE && !rivalAcross(); ++frame)
        world.Step(kFrameTime);
    // Checked first, so the player's result stands even if a rival crosses in the same frame.
    if (rig.result() != RaceRig::Result::NONE)
        return {rig.result(), rig.raceTime(), RivalDnas(), wanted};
    // Undecided or lost to a rival's crossing: the time is the race's length so far.
    return {rivalAcross() ? RaceRig::Result::FAILED : RaceRig::Result::NONE, frame * kFrameTime,
            RivalDnas(), wanted};
}
