// Thousands of levels played by the bot through the real start-up scene, the game scene and its
// menus, restarted in place after each: levels per second, and the process's peak memory early
// in the run and at its end, which must stay flat.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/headless_run.h"
#include "bench/support/bench_data_dir.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "framework/core/utils/d_random.h"

namespace {

constexpr int kLevels = 2000;
constexpr int kEarlyLevel = 100;

// The process's peak resident memory so far, in kB.
long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(256, '\n');
    }
    return -1;
}

void SoakAutoplay(benchmark::State& state) {
    for (auto _ : state) {
        const Bench::BenchDataDir data;
        Utils::DRandom::R() = Utils::DRandom::Generator(1);
        long peakEarly = 0;
        int played = 0;
        Racer::HeadlessOptions options;
        options.scene = Racer::kStartupScene;
        options.autoplayLevels = kLevels;
        options.onLevel = [&](const Autoplay::LevelResult&) {
            if (++played == kEarlyLevel) peakEarly = PeakResidentKb();
        };
        const auto start = std::chrono::steady_clock::now();
        const Racer::HeadlessResult result = Racer::RunHeadless(options);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long peakEnd = PeakResidentKb();
        if (!result.loaded || played != kLevels)
            state.SkipWithError("the bot did not play every level");
        state.counters["levels_per_s"] = played / seconds;
        state.counters["peak_kB_at_100"] = static_cast<double>(peakEarly);
        state.counters["peak_kB_at_end"] = static_cast<double>(peakEnd);
        state.counters["growth_kB"] = static_cast<double>(peakEnd - peakEarly);
    }
}

}  // namespace

BENCHMARK(SoakAutoplay)->Iterations(1)->Unit(benchmark::kSecond);
