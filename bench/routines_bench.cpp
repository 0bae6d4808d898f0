// Resuming routines against plain callbacks, and the heap allocations a frame of them makes.
//
// 1,000 routines that each await the next frame are resumed by stepping a world whose only
// work they are; the peer calls 1,000 std::function<void()> in a loop. Goals: the routines
// cost at most five times the callbacks, and a warm frame allocates nothing.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench/support/allocation_count.h"
#include "engine/core/core.h"

namespace {

constexpr int kCount = 1000;

class Ticker : public Engine::Component {
  public:
    long ticks = 0;
    Engine::Routine EveryFrame() {
        for (;;) {
            co_await Engine::NextFrame();
            ++ticks;
        }
    }
};

void BM_ResumeRoutines(benchmark::State& state) {
    Engine::World world;
    auto* ticker = world.CreateNode("Tickers")->AddComponent<Ticker>();
    for (int i = 0; i < kCount; ++i) ticker->StartRoutine(ticker->EveryFrame());
    world.StepFrames(10);  // warm: every list has its room
    {
        Bench::AllocationsPerIteration allocations(state, "allocs_per_frame");
        for (auto _ : state) world.Step();
    }
    benchmark::DoNotOptimize(ticker->ticks);
    if (ticker->ticks != static_cast<long>(kCount) * (static_cast<long>(state.iterations()) + 10))
        state.SkipWithError("a routine missed a frame");
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ResumeRoutines);

void BM_CallFunctions(benchmark::State& state) {
    long ticks = 0;
    std::vector<std::function<void()>> calls;
    for (int i = 0; i < kCount; ++i) calls.emplace_back([&ticks] { ++ticks; });
    {
        Bench::AllocationsPerIteration allocations(state, "allocs_per_frame");
        for (auto _ : state) {
            for (auto& call : calls) call();
            benchmark::ClobberMemory();
        }
    }
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_CallFunctions);

// The world's frame without any routine: the fixed cost the first figure carries.
void BM_EmptyFrame(benchmark::State& state) {
    Engine::World world;
    world.StepFrames(10);
    Bench::AllocationsPerIteration allocations(state, "allocs_per_frame");
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
