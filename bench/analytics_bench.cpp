// Sending one analytics event on the main thread against building the same JSON line with
// nlohmann::json alone, and the frames around a burst of 1,000 events written through the
// background writer: the main thread must never wait on the log file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "framework/core/analytics/analytics.h"

namespace {

// Takes the lines and forgets them at once, so only the main thread's share is timed.
class DiscardingWriter final : public Engine::FileWriter {
  public:
    Engine::WriteTicket Submit(Engine::FileWriteJob) override {
        auto state = std::make_shared<Engine::detail::WriteState>();
        state->done = true;
        return Engine::WriteTicket(std::move(state));
    }
    void WaitIdle() override {}
};

Engine::AnalyticsSettings Settings() {
    return Analytics::MakeSettings(AnalyticsConfig{});
}

void NlohmannJsonLine(benchmark::State& state) {
    const std::string session(32, 'a');
    for (auto _ : state) {
        nlohmann::ordered_json j;
        j["time"] = "2026-01-31T18:05:02.250Z";  // handed over ready-made: nlohmann has no clock
        j["session"] = session;
        j["kind"] = "design";
        j["name"] = "Monetization:RewardedAd:SecondChance:Start";
        j["value"] = 1.0f;
        j["dimensions"] = nlohmann::json::array({"Group_02", "", ""});
        std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        line += '\n';
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(NlohmannJsonLine);

void AnalyticsSendOneEvent(benchmark::State& state) {
    DiscardingWriter writer;
    Engine::AnalyticsFacility facility(&writer);
    Engine::Platform::SetAnalytics(&facility);
    facility.Initialize(Settings(), [&] { facility.SetCustomDimension(1, "Group_02"); });
    for (auto _ : state) Analytics::OnRewardedAdStart("SecondChance");
    Engine::Platform::SetAnalytics(nullptr);
}
BENCHMARK(AnalyticsSendOneEvent);

// 300 frames of a world that sends two events a frame, with one frame of 1,000 events in the
// middle, through the real background writer into a temporary folder.
void AnalyticsBurstFrames(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "racer_analytics_bench";
    const auto previous = Engine::Application::persistentDataPath();
    Engine::Application::SetPersistentDataPath(folder);
    double longestOverMedian = 0;
    double burstMs = 0;
    double medianMs = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        Engine::World world(std::make_unique<Engine::RealClock>());
        Engine::AnalyticsFacility facility;
        Engine::Platform::SetAnalytics(&facility);
        facility.Initialize(Settings());
        std::vector<double> frames;
        for (int frame = 0; frame < 300; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            const int events = frame == 150 ? 1000 : 2;
            for (int i = 0; i < events; ++i) Analytics::OnInterstitialAdRequest();
            world.RunFrame();
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        burstMs = frames[150];
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        medianMs = sorted[sorted.size() / 2];
        longestOverMedian = sorted.back() / medianMs;
        Engine::Platform::SetAnalytics(nullptr);
    }
    state.counters["burst_frame_ms"] = burstMs;
    state.counters["median_frame_ms"] = medianMs;
    state.counters["longest_over_median"] = longestOverMedian;
    Engine::Application::SetPersistentDataPath(previous);
    std::filesystem::remove_all(folder);
}
BENCHMARK(AnalyticsBurstFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
