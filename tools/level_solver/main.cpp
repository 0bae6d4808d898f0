// Races every level headless with each of the 32 part sets against the level's computer
// vehicles, over a few fixed draws of their parts, and prints which part sets win. With
// --check it fails unless every level is won by some part set and lost by a third of them, the
// part set its track calls for wins against every draw, and the difficulty rises smoothly: the
// share of winning part sets, averaged over five levels, moves by at most a set margin from one
// level to the next.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/engine_types.h"
#include "framework/framework_types.h"
#include "game/editor/model_handler.h"
#include "game/game_types.h"
#include "game/race/race_rig.h"
#include "game/race/race_trial.h"
#include "tools/level_solver/forked_jobs.h"

namespace {

// The five-level mean of the winning share may move this much from one level to the next.
constexpr double kCurveMargin = 0.05;
constexpr int kCurveWindow = 5;
// What --tune aims the winning share at: the first level is won by most part sets, the last
// authored one by about a third.
constexpr double kFirstLevelShare = 0.6, kLastLevelShare = 0.34;
constexpr int kLastAuthoredLevel = 30;

int Seed(int base, int level, int draw) {
    return base * 1000 + level + draw * 100000;
}

// One race of the batch; no dna index races the part set the track calls for.
struct RaceJob {
    int level = 0, draw = 0;
    float headOffset = 0;
    std::optional<size_t> dna;
};

// Races the jobs side by side, `perChild` consecutive ones in each process, so the races a
// process sees do not depend on how many run at once. A level's races cost alike, and brick
// walls make some levels over ten times dearer than others: the pool races one draw of each
// level first, then the other draws dearest level first, so the run does not end on a long one.
std::vector<TrialOutcome> RaceAll(const std::vector<RaceJob>& jobs, size_t perChild,
                                  const std::vector<std::string>& dnas, int seed, int workers) {
    const size_t children = (jobs.size() + perChild - 1) / perChild;
    std::vector<size_t> levels;
    for (size_t c = 0; c < children; ++c) levels.push_back(jobs[c * perChild].level);
    const auto race = [&](size_t c) {
        std::string text;
        for (size_t i = c * perChild; i < std::min(jobs.size(), (c + 1) * perChild); ++i) {
            const RaceJob& j = jobs[i];
            const TrialOutcome o =
                RunRaceTrial({j.level, j.dna ? dnas[*j.dna] : std::string(), !j.dna,
                              Seed(seed, j.level, j.draw), j.headOffset});
            text += fmt::format("{}|{}|{}|{}\n", static_cast<int>(o.result), o.time, o.calledFor,
                                o.rivals);
        }
        return text;
    };
    const std::vector<std::string> texts = RunForked(children, workers, race, levels);
    std::vector<TrialOutcome> out;
    for (const std::string& text : texts) {
        size_t line = 0;
        for (size_t end; (end = text.find('\n', line)) != std::string::npos; line = end + 1) {
            std::vector<std::string> fields;
            size_t from = line;
            for (size_t bar; (bar = text.find('|', from)) < end; from = bar + 1)
                fields.push_back(text.substr(from, bar - from));
            fields.push_back(text.substr(from, end - from));
            if (fields.size() != 4)
                throw std::runtime_error("a race sent back \"" + text.substr(line, end - line) +
                                         "\"");
            out.push_back({static_cast<RaceRig::Result>(std::stoi(fields[0])), std::stod(fields[1]),
                           fields[3], fields[2]});
        }
    }
    if (out.size() != jobs.size()) throw std::runtime_error("races went missing");
    return out;
}

struct LevelRun {
    std::string row;  // per part set: W won in every draw, L in none, a digit otherwise
    int wins = 0, races = 0;
    int calledForWins = 0;  // draws the called-for part set won
    std::string calledFor;
    std::string rivals, times;
    std::vector<std::string> exactTimes;  // per draw, each race's time to the last bit
    double Share() const { return races ? static_cast<double>(wins) / races : 0; }
};

// Every part set in every draw on each level; the called-for part set is one of them.
std::vector<LevelRun> RunLevels(const std::vector<int>& levels,
                                const std::vector<std::string>& dnas, int seed, int draws,
                                float headOffset, int workers) {
    std::vector<RaceJob> jobs;
    for (int level : levels)
        for (int draw = 0; draw < draws; ++draw)
            for (size_t i = 0; i < dnas.size(); ++i) jobs.push_back({level, draw, headOffset, i});
    const std::vector<TrialOutcome> outcomes = RaceAll(jobs, dnas.size(), dnas, seed, workers);
    std::vector<LevelRun> runs(levels.size());
    for (size_t l = 0; l < levels.size(); ++l) {
        LevelRun& run = runs[l];
        std::vector<int> setWins(dnas.size(), 0);
        run.exactTimes.resize(draws);
        for (int draw = 0; draw < draws; ++draw)
            for (size_t i = 0; i < dnas.size(); ++i) {
                const TrialOutcome& o = outcomes[(l * draws + draw) * dnas.size() + i];
                // The shortest text that reads back as the same double.
                run.exactTimes[draw] += fmt::format(" {}:{}", DnaName(dnas[i]), o.time);
                const bool won = o.result == RaceRig::Result::WON;
                if (draw == 0) {
                    run.rivals = o.rivals;
                    run.calledFor = o.calledFor;
                    run.times += fmt::format(" {}:{:.1f}", DnaName(dnas[i]), o.time);
                }
                if (dnas[i] == o.calledFor) run.calledForWins += won;
                setWins[i] += won;
                run.wins += won;
                ++run.races;
            }
        for (int w : setWins)
            run.row += w == draws ? 'W' : w == 0 ? 'L' : static_cast<char>('0' + std::min(w, 9));
    }
    return runs;
}

double TargetShare(int level) {
    const double t = std::clamp((level - 1.0) / (kLastAuthoredLevel - 1.0), 0.0, 1.0);
    return kFirstLevelShare + (kLastLevelShare - kFirstLevelShare) * t;
}

// The shift of the rivals' start that brings the level's winning share nearest its place on
// the curve while the called-for part set still wins every draw. Starting further ahead makes
// a level harder, so the hardest shift that part set survives bounds the search.
float TuneHead(int level, const std::vector<std::string>& dnas, int seed, int draws, int workers) {
    constexpr float kStep = 5, kLow = -40, kHigh = 60;
    std::vector<RaceJob> probes;
    for (float offset = kHigh; offset > kLow; offset -= kStep)
        for (int draw = 0; draw < draws; ++draw) probes.push_back({level, draw, offset, {}});
    const std::vector<TrialOutcome> called = RaceAll(probes, draws, dnas, seed, workers);
    const auto won = [](const TrialOutcome& o) { return o.result == RaceRig::Result::WON; };
    float hardest = kLow;
    for (size_t first = 0; first < probes.size(); first += draws) {
        if (std::all_of(called.begin() + first, called.begin() + first + draws, won)) {
            hardest = probes[first].headOffset;
            break;
        }
    }
    const auto share = [&](float offset) {
        return RunLevels({level}, dnas, seed, draws, offset, workers)[0].Share();
    };
    const double target = TargetShare(level);
    if (share(hardest) >= target) return hardest;
    // Too hard even there: halve the way towards an easier start until the share is near.
    float easy = kLow, hard = hardest;
    for (int i = 0; i < 4; ++i) {
        const float mid = std::round((easy + hard) / 2);
        if (share(mid) >= target) {
            easy = mid;
        } else {
            hard = mid;
        }
    }
    return easy;
}

std::vector<int> ParseLevels(const std::string& range) {
    std::vector<int> out;
    const size_t dash = range.find('-');
    const int first = std::stoi(range.substr(0, dash));
    const int last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
    for (int l = first; l <= last; ++l) out.push_back(l);
    return out;
}

// Levels where the five-level mean of the winning share jumps from the one before.
std::vector<std::string> CurveJumps(const std::vector<int>& levels,
                                    const std::vector<double>& shares) {
    std::vector<std::string> jumps;
    auto mean = [&](size_t from) {
        double sum = 0;
        for (size_t i = from; i < from + kCurveWindow; ++i) sum += shares[i];
        return sum / kCurveWindow;
    };
    if (shares.size() <= kCurveWindow) return jumps;
    for (size_t i = 1; i + kCurveWindow <= shares.size(); ++i) {
        const double step = mean(i) - mean(i - 1);
        if (std::abs(step) > kCurveMargin)
            jumps.push_back(fmt::format("levels {}-{} against {}-{}: {:+.3f}", levels[i],
                                        levels[i + kCurveWindow - 1], levels[i - 1],
                                        levels[i + kCurveWindow - 2], step));
    }
    return jumps;
}

}  // namespace

struct Options {
    std::string levels = "1-30";
    int seed = 1;
    int draws = 3;
    int workers = UsableCores();
    bool check = false;
    bool verbose = false;
    bool exactTimes = false;
    bool tune = false;
};

// Tunes or checks the levels; the exit status.
int Solve(const Options& o, const std::vector<std::string>& dnas) {
    if (o.tune) {
        for (int level : ParseLevels(o.levels)) {
            std::printf("level %d: move the rivals by %+.0f\n", level,
                        TuneHead(level, dnas, o.seed, o.draws, o.workers));
            std::fflush(stdout);
        }
        return 0;
    }

    int faults = 0;
    std::vector<int> order = ParseLevels(o.levels);
    std::vector<double> shares;
    std::printf(
        "%-6s %-6s %-9s  results in dna order over %d draws (W won each, L none, n won n)\n",
        "level", "share", "called", o.draws);
    const std::vector<LevelRun> runs = RunLevels(order, dnas, o.seed, o.draws, 0, o.workers);
    for (size_t l = 0; l < order.size(); ++l) {
        const int level = order[l];
        const LevelRun& run = runs[l];
        shares.push_back(run.Share());
        const bool spread = run.wins >= 1 && (run.races - run.wins) * 3 >= run.races;
        const bool calledWins = run.calledForWins == o.draws;
        if (!spread || !calledWins) ++faults;
        std::printf("%-6d %-6.3f %-5s %d/%d  %s%s%s\n", level, run.Share(),
                    DnaName(run.calledFor).c_str(), run.calledForWins, o.draws, run.row.c_str(),
                    spread ? "" : "  <- the editor does not matter here",
                    calledWins ? "" : "  <- the parts the track calls for can lose");
        if (o.verbose) std::printf("       rivals %s;%s\n", run.rivals.c_str(), run.times.c_str());
        if (o.exactTimes)
            for (size_t draw = 0; draw < run.exactTimes.size(); ++draw)
                std::printf("       draw %zu:%s\n", draw, run.exactTimes[draw].c_str());
        std::fflush(stdout);
    }
    for (const std::string& jump : CurveJumps(order, shares)) {
        std::printf("difficulty jumps: %s (more than %.2f)\n", jump.c_str(), kCurveMargin);
        ++faults;
    }
    std::printf("dna order: ");
    for (const auto& d : dnas) std::printf("%s ", DnaName(d).c_str());
    std::printf("\n");
    return o.check && faults > 0 ? 1 : 0;
}

int main(int argc, char** argv) {
    Engine::RegisterEngineTypes();
    RegisterFrameworkTypes();
    RegisterGameTypes();
    Engine::AssetFolder::SetDefaultRoot(RACER_ASSET_DIR);
    CLI::App cli{"Races each level with all 32 part sets and tells which win"};
    Options o;
    cli.add_option("--levels", o.levels, "Level or range of levels, e.g. 7 or 1-30");
    cli.add_option("--seed", o.seed, "Seed of the computer vehicles' part draws");
    cli.add_option("--draws", o.draws, "Draws of the computer vehicles' parts per part set")
        ->check(CLI::Range(1, 9))
        ->capture_default_str();
    cli.add_option("--jobs", o.workers, "Races run side by side (default: the usable cores)")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--check", o.check,
                 "Fail unless each level is won by one part set and lost by a third, the part "
                 "set its track calls for wins every draw, and the difficulty rises smoothly");
    cli.add_flag("--verbose", o.verbose, "Also print the rivals' part sets and every race time");
    cli.add_flag("--exact-times", o.exactTimes,
                 "Also print every draw's race times in full, to compare runs bit for bit");
    cli.add_flag("--tune", o.tune,
                 "Suggest for each level how far to move the rivals' start to follow the "
                 "difficulty curve");
    CLI11_PARSE(cli, argc, argv);
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);

    std::vector<std::string> dnas;
    for (int n = 0; n <= 5; ++n)
        for (const auto& d : ModelHandler::Candidates(n)) dnas.push_back(d);

    try {
        // Loaded before the workers fork, which then share them.
        RaceRig::LoadTemplates();
        return Solve(o, dnas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "level_solver: %s\n", e.what());
        return 1;
    }
}
