// Heap allocations counted through the program's global operator new, for benchmarks that
// report how much a frame or a call allocates.
#pragma once

#include <benchmark/benchmark.h>

namespace Bench {

// Allocations made through operator new and new[] since the program started.
long AllocationCount();

// Counts the allocations from its construction to its destruction and reports them per
// iteration of the timed loop in the counter `name` (a literal, so naming it allocates nothing).
class AllocationsPerIteration {
  public:
    AllocationsPerIteration(benchmark::State& state, const char* name);
    ~AllocationsPerIteration();
    // Work between timed iterations (rebuilding what is measured) is not counted: call these
    // beside State::PauseTiming and ResumeTiming.
    void Pause();
    void Resume();
    AllocationsPerIteration(const AllocationsPerIteration&) = delete;
    AllocationsPerIteration& operator=(const AllocationsPerIteration&) = delete;

  private:
    benchmark::State& state_;
    const char* name_;
    long start_;
    long pausedAt_ = -1;
    long untimed_ = 0;
};

}  // namespace Bench
