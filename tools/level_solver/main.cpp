// Races every level headless with each of the 32 part sets against the level's computer
// vehicles, with fixed seeds, and prints which part sets win. With --check it fails unless
// every level is won by at least one part set and lost by at least a third of them.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/engine_types.h"
#include "framework/core/utils/d_random.h"
#include "framework/framework_types.h"
#include "game/editor/model_handler.h"
#include "game/game_types.h"
#include "game/race/race_rig.h"
#include "game/vehicle/vehicle.h"

namespace {

constexpr double kMaxRaceSeconds = 120;
constexpr float kFrameTime = 1.0f / 30.0f;

struct Outcome {
    RaceRig::Result result = RaceRig::Result::NONE;
    double time = 0;
    std::string rivals;  // the computer vehicles' part sets
};

std::string RivalDnas() {
    std::string out;
    for (Vehicle* v : Engine::World::Current().FindObjectsOfType<Vehicle>())
        if (!v->IsPlayer())
            out += (out.empty() ? "" : " ") + (v->dna.empty() ? std::string("Base") : v->dna);
    return out;
}

Outcome Race(int level, const std::string& dna, int seed, float headOffset = 0) {
    Engine::World world;
    Utils::DRandom::R() = Utils::DRandom::Generator(seed);
    RaceRig rig;
    rig.LoadLevel(level);
    if (headOffset != 0)
        for (Vehicle* v : world.FindObjectsOfType<Vehicle>())
            if (!v->IsPlayer())
                v->node()->SetPosition(v->node()->position() + Engine::Vector3(0, 0, headOffset));
    rig.SetDna(dna);
    rig.StartRace();
    const int frames = static_cast<int>(kMaxRaceSeconds / kFrameTime);
    for (int i = 0; i < frames && rig.result() == RaceRig::Result::NONE; ++i)
        world.Step(kFrameTime);
    return {rig.result(), rig.raceTime(), RivalDnas()};
}

int CountWins(int level, const std::vector<std::string>& dnas, int seed, float headOffset) {
    int wins = 0;
    for (const std::string& dna : dnas)
        wins += Race(level, dna, seed, headOffset).result == RaceRig::Result::WON;
    return wins;
}

// The shift of the rivals' start that makes about a third of the part sets win.
float TuneHead(int level, const std::vector<std::string>& dnas, int seed) {
    const int target = static_cast<int>(dnas.size()) / 3;
    float best = 0;
    int bestMiss = 1 << 20;
    for (float offset = -40; offset <= 120; offset += 5) {
        const int wins = CountWins(level, dnas, seed, offset);
        const int miss = std::abs(wins - target) +
                         (wins < 1 || wins * 3 > 2 * static_cast<int>(dnas.size()) ? 100 : 0);
        if (miss < bestMiss) {
            bestMiss = miss;
            best = offset;
        }
    }
    return best;
}

std::vector<int> ParseLevels(const std::string& range) {
    std::vector<int> out;
    const size_t dash = range.find('-');
    const int first = std::stoi(range.substr(0, dash));
    const int last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
    for (int l = first; l <= last; ++l) out.push_back(l);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::RegisterEngineTypes();
    RegisterFrameworkTypes();
    RegisterGameTypes();
    Engine::AssetFolder::SetDefaultRoot(RACER_ASSET_DIR);
    CLI::App cli{"Races each level with all 32 part sets and tells which win"};
    std::string levels = "1-30";
    int seed = 1;
    bool check = false;
    bool verbose = false;
    bool tune = false;
    cli.add_option("--levels", levels, "Level or range of levels, e.g. 7 or 1-30");
    cli.add_option("--seed", seed, "Seed of the computer vehicles' part draws");
    cli.add_flag("--check", check,
                 "Fail unless each level is won by one part set and lost by a third");
    cli.add_flag("--verbose", verbose, "Also print the rivals' part sets and every race time");
    cli.add_flag("--tune", tune, "Suggest for each level how far to move the rivals' start");
    CLI11_PARSE(cli, argc, argv);
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);

    std::vector<std::string> dnas;
    for (int n = 0; n <= 5; ++n)
        for (const auto& d : ModelHandler::Candidates(n)) dnas.push_back(d);

    if (tune) {
        for (int level : ParseLevels(levels))
            std::printf("level %d: move the rivals by %+.0f\n", level,
                        TuneHead(level, dnas, seed * 1000 + level));
        return 0;
    }

    int faults = 0;
    std::printf("%-6s %-5s %-5s  results in dna order (W won, L lost, - unfinished)\n", "level",
                "wins", "lost");
    for (int level : ParseLevels(levels)) {
        std::string row, times, rivals;
        int wins = 0, lost = 0;
        for (const std::string& dna : dnas) {
            const Outcome o = Race(level, dna, seed * 1000 + level);
            rivals = o.rivals;
            times += fmt::format(" {}:{:.1f}", dna.empty() ? "Base" : dna, o.time);
            const char mark = o.result == RaceRig::Result::WON      ? 'W'
                              : o.result == RaceRig::Result::FAILED ? 'L'
                                                                    : '-';
            wins += mark == 'W';
            lost += mark != 'W';
            row += mark;
        }
        const bool ok = wins >= 1 && lost * 3 >= static_cast<int>(dnas.size());
        if (!ok) ++faults;
        std::printf("%-6d %-5d %-5d  %s%s\n", level, wins, lost, row.c_str(),
                    ok ? "" : "  <- the editor does not matter here");
        if (verbose) std::printf("       rivals %s;%s\n", rivals.c_str(), times.c_str());
        std::fflush(stdout);
    }
    std::printf("dna order: ");
    for (const auto& d : dnas) std::printf("%s ", d.empty() ? "Base" : d.c_str());
    std::printf("\n");
    return check && faults > 0 ? 1 : 0;
}
