// Sending one analytics event on the main thread against building the same JSON line with
// nlohmann::json alone, and the frames around a burst of 1,000 events written through the
// background writer and, with a collector (argument 1, a local HTTPS server), uploaded: the
// main thread must never wait on the log file or the network.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "bench/support/bench_data_dir.h"
#include "engine/core/core.h"
#include "engine/platform/curl_http_client.h"
#include "engine/platform/platform.h"
#include "framework/core/analytics/analytics.h"
#include "tests/support/local_https_server.h"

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
// middle, through the real background writer into a temporary folder. Frames are a real
// millisecond apart (untimed), so uploads to the collector run during them. The burst frame
// holds the cost of sending its 1,000 events; the longest other frame shows any waiting on
// the disk or the network.
void AnalyticsBurstFrames(benchmark::State& state) {
    constexpr int FRAMES = 300;
    constexpr int BURST_FRAME = 150;
    const auto previous = Engine::Application::persistentDataPath();
    Test::LocalHttpsServer collector;
    collector.Route("/collect", Test::LocalHttpsServer::Answer(204, ""));
    Engine::CurlHttpClient http;
    http.SetTrustedCaFile(collector.caFile());
    Engine::Platform::SetHttp(&http);
    Engine::AnalyticsSettings settings = Settings();
    if (state.range(0) == 1) settings.collectorUrl = collector.url("/collect");
    std::vector<double> frames;
    for (auto _ : state) {
        const Bench::BenchDataDir folder;
        Engine::World world(std::make_unique<Engine::RealClock>());
        Engine::AnalyticsFacility facility;
        Engine::Platform::SetAnalytics(&facility);
        facility.Initialize(settings);
        frames.clear();
        for (int frame = 0; frame < FRAMES; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            const int events = frame == BURST_FRAME ? 1000 : 2;
            for (int i = 0; i < events; ++i) Analytics::OnInterstitialAdRequest();
            world.RunFrame();
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            state.ResumeTiming();
        }
        Engine::Platform::SetAnalytics(nullptr);
    }
    std::vector<double> others = frames;
    others.erase(others.begin() + BURST_FRAME);
    std::sort(others.begin(), others.end());
    const double median = others[others.size() / 2];
    state.counters["median_frame_ms"] = median;
    state.counters["burst_frame_ms"] = frames[BURST_FRAME];
    state.counters["longest_other_frame_ms"] = others.back();
    state.counters["longest_over_median"] = std::max(frames[BURST_FRAME], others.back()) / median;
    state.counters["batches_received"] = static_cast<double>(collector.receivedCount("/collect"));
    Engine::Platform::SetHttp(nullptr);
    Engine::Application::SetPersistentDataPath(previous);
}
BENCHMARK(AnalyticsBurstFrames)
    ->ArgName("uploading")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
