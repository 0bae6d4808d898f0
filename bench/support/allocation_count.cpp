/*
 * Replaces the program's global new and delete so that each call to new adds one to a shared
 * atomic counter. The reporting class never resets that counter: it takes differences between
 * readings, leaving out paused spans.
 */
#include "bench/support/allocation_count.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

// Every allocation goes through malloc so the count sees it; GCC cannot tell that the
// replaced new and delete below pair malloc with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
    // asks for one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace Bench {

long AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

AllocationsPerIteration::AllocationsPerIteration(benchmark::State& state, const char* name)
    : state_(state), name_(name), start_(AllocationCount()) {}

void AllocationsPerIteration::Pause() {
    pausedAt_ = AllocationCount();
}

void AllocationsPerIteration::Resume() {
    // A negative mark means not paused, so a Resume without a Pause adds nothing.
    if (pausedAt_ >= 0) untimed_ += AllocationCount() - pausedAt_;
    pausedAt_ = -1;
}

AllocationsPerIteration::~AllocationsPerIteration() {
    Resume();
    // With 100 at the start, 160 now and 20 while paused, 40 remain; over 10 iterations that
    // reports 4.
    const long made = AllocationCount() - start_ - untimed_;
    const auto iterations = std::max<benchmark::IterationCount>(state_.iterations(), 1);
    state_.counters[name_] = static_cast<double>(made) / static_cast<double>(iterations);
}

}  // namespace Bench
