// Resuming routines against plain callbacks, and the heap allocations a frame of them makes.
//
// 1,000 routines that each await the next frame are resumed by stepping a world whose only
// work they are; the peer calls 1,000 std::function<void()> in a loop. Goals: the routines
// cost at most five times the callbacks, and a warm frame allocates nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "engine/core/core.h"

namespace {
std::atomic<long> g_allocations{0};
}

// GCC sees malloc and free meet in these replacements and takes them for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_ResumeRoutines(benchmark::State& state) {
    Engine::World world;
    auto* ticker = world.CreateNode("Tickers")->AddComponent<Ticker>();
    for (int i = 0; i < kCount; ++i) ticker->StartRoutine(ticker->EveryFrame());
    world.StepFrames(10);  // warm: every list has its room
    const long before = g_allocations.load();
    for (auto _ : state) world.Step();
    ReportAllocations(state, before);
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
    const long before = g_allocations.load();
    for (auto _ : state) {
        for (auto& call : calls) call();
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_CallFunctions);

// The world's frame without any routine: the fixed cost the first figure carries.
void BM_EmptyFrame(benchmark::State& state) {
    Engine::World world;
    world.StepFrames(10);
    const long before = g_allocations.load();
    for (auto _ : state) world.Step();
    ReportAllocations(state, before);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
