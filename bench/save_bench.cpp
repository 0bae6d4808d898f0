// Saving from the main thread: building and queueing one small record, and the frame times
// of a save storm while the worker thread writes (the main thread must never wait on disk).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/support/bench_data_dir.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "framework/core/save/game_save.h"
#include "framework/core/save/game_save_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

void SaveRecord(const std::string& name, int value) {
    GameSave save(GameSave::Type::WRITE, 2);
    save.WriteInt(value);
    save.WriteBool(value % 2 == 0);
    save.WriteString("Level 12");
    save.Save(name);
}

// The main thread's part of one save: build a 3-field record and queue it. The queue is not
// drained meanwhile, so every save after the first replaces the queued bytes, as repeated
// saves between two writes do.
void BM_BuildAndQueueSave(benchmark::State& state) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Exception);
    Bench::BenchDataDir dir;
    Engine::World world;
    world.CreateNode("Managers")->AddComponent<Internal::GameSaveManager>();
    world.Step();
    int i = 0;
    for (auto _ : state) SaveRecord("gems.bin", i++);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildAndQueueSave);

// What a frame would cost if it waited for the disk: one crash-safe write of the same record.
void BM_DurableWriteOnTheCallingThread(benchmark::State& state) {
    Bench::BenchDataDir dir;
    GameSave save(GameSave::Type::WRITE, 2);
    save.WriteInt(1);
    save.WriteBool(true);
    save.WriteString("Level 12");
    const auto path = GameSave::GetSaveFilePath("gems.bin");
    for (auto _ : state) benchmark::DoNotOptimize(Engine::WriteFileDurably(path, save.bytes()));
}
BENCHMARK(BM_DurableWriteOnTheCallingThread)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The control for the storm: the same frames with writes that finish at once and touch no
// disk, so what is left of a long frame is the machine, not the disk.
class NoDiskFileWriter final : public Engine::FileWriter {
  public:
    Engine::WriteTicket Submit(Engine::FileWriteJob) override {
        auto state = std::make_shared<Engine::detail::WriteState>();
        state->done = true;
        return Engine::WriteTicket(std::move(state));
    }
    void WaitIdle() override {}
};

// 1,000 saves over 50 frames at 60 frames a second (20 a frame over 10 files), then frames
// until the queue is written out. Reports the longest frame against the median.
// Argument 1: writes go to the disk through the worker thread; 0: the no-disk control.
void BM_SaveStormFrameTimes(benchmark::State& state) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Exception);
    NoDiskFileWriter noDisk;
    if (state.range(0) == 0) Engine::Platform::SetFileWriter(&noDisk);
    std::vector<double> frameUs;
    int writesLeftAtEnd = 0;
    for (auto _ : state) {
        Bench::BenchDataDir dir;
        Engine::World world;
        auto* manager = world.CreateNode("Managers")->AddComponent<Internal::GameSaveManager>();
        world.Step();
        int saved = 0;
        auto tick = Clock::now();
        for (int frame = 0; frame < 400; ++frame) {
            const bool storming = saved < 1000;
            if (!storming && manager->queue().empty() && !manager->writing()) break;
            const auto begin = Clock::now();
            for (int k = 0; k < 20 && saved < 1000; ++k, ++saved)
                SaveRecord("storm" + std::to_string(saved % 10) + ".bin", saved);
            world.Step();
            frameUs.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
            tick += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(tick);
        }
        writesLeftAtEnd += static_cast<int>(manager->queue().size()) + (manager->writing() ? 1 : 0);
    }
    std::vector<double> sorted = frameUs;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    state.counters["frames"] = static_cast<double>(sorted.size());
    state.counters["median_frame_us"] = median;
    state.counters["p99_frame_us"] = sorted[sorted.size() * 99 / 100];
    state.counters["max_frame_us"] = sorted.back();
    state.counters["max_over_median"] = sorted.back() / median;
    state.counters["unwritten"] = writesLeftAtEnd;
    Engine::Platform::SetFileWriter(nullptr);
}
BENCHMARK(BM_SaveStormFrameTimes)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
