// Raising an event to 8 listeners: the bus against a plain loop over std::function and
// against Boost.Signals2, with heap allocations per raise counted.
#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <functional>
#include <vector>

#include "bench/support/allocation_count.h"
#include "engine/core/core.h"
#include "framework/core/events/event_manager.h"

namespace {

// Shared by the contenders, so that their figures compare the same amount of work.
constexpr int kListeners = 8;

// Carries no data, so its listeners take no argument; Score below adds a payload to read.
struct Ping : Events::IGameEvent {
    static constexpr std::string_view FullName = "Bench.Ping";
};
struct Score : Events::IGameEvent {
    static constexpr std::string_view FullName = "Bench.Score";
    int points = 0;
};

// The baseline: each raise adds 0 + 1 + ... + 7 = 28 to the sum through eight indirect calls, with
// no bus around them.
void PlainFunctionLoop(benchmark::State& state) {
    int sum = 0;
    std::vector<std::function<void()>> listeners;
    for (int i = 0; i < kListeners; ++i) listeners.emplace_back([&sum, i] { sum += i; });
    // Created after the listeners are stored, so the allocations of setting them up stay out of
    // the count.
    Bench::AllocationsPerIteration allocations(state, "allocs/raise");
    for (auto _ : state) {
        for (size_t i = 0; i < listeners.size(); ++i) listeners[i]();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(PlainFunctionLoop);

// The argument is the number of listeners: 8 for the comparison, and 0 for the cost of raising an
// event nobody hears.
void EventManagerCall(benchmark::State& state) {
    Engine::World world;
    Engine::Node* managers = world.CreateNode("Managers");
    managers->AddComponent<EventManager>();
    int sum = 0;
    for (int i = 0; i < state.range(0); ++i) {
        Engine::Node* owner = world.CreateNode("Listener");
        EventManager::AddListener<Ping>(owner, [&sum, i] { sum += i; });
    }
    // One raise before counting starts keeps any first-call work out of the figures.
    EventManager::Call<Ping>();
    Bench::AllocationsPerIteration allocations(state, "allocs/raise");
    for (auto _ : state) {
        EventManager::Call<Ping>();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(EventManagerCall)->Arg(kListeners)->Arg(0);

void EventManagerCallWithRecord(benchmark::State& state) {
    Engine::World world;
    world.CreateNode("Managers")->AddComponent<EventManager>();
    int sum = 0;
    for (int i = 0; i < kListeners; ++i) {
        Engine::Node* owner = world.CreateNode("Listener");
        EventManager::AddListener<Score>(owner, [&sum](const Score& s) { sum += s.points; });
    }
    Bench::AllocationsPerIteration allocations(state, "allocs/raise");
    int points = 0;
    for (auto _ : state) {
        Score record;
        // A new value each time keeps the payload from being a constant the compiler could fold
        // into the listeners.
        record.points = ++points;
        EventManager::Call(record);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(EventManagerCallWithRecord);

// A default signal locks a mutex and tracks its connections, so this includes the price of thread
// safety that the plain loop does not pay.
void BoostSignals2(benchmark::State& state) {
    int sum = 0;
    boost::signals2::signal<void()> signal;
    for (int i = 0; i < kListeners; ++i) signal.connect([&sum, i] { sum += i; });
    Bench::AllocationsPerIteration allocations(state, "allocs/raise");
    for (auto _ : state) {
        signal();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BoostSignals2);

}  // namespace
