/*
 * Fills the generator's table from a seed, steps it, and turns its draws into weighted choices.
 * Each draw rewrites one table entry, so a result depends on the seed and on how many draws came
 * before. Draws from the shared generator are not synchronised between threads.
 */
#include "framework/core/utils/d_random.h"

#include <chrono>
#include <cstdlib>
#include <limits>

namespace Utils {

namespace {
// The generator's arithmetic wraps around, as the reference form's unchecked integers do
// (seeds of the largest magnitude make negative entries).
int32_t Sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
}  // namespace

DRandom::Generator::Generator(int32_t seed) {
    // The smallest integer has no positive counterpart, so it is mapped to MBIG. Seeds n and -n
    // give the same sequence.
    const int32_t d = seed == std::numeric_limits<int32_t>::min() ? MBIG : std::abs(seed);
    int32_t mj = Sub(MSEED, d);
    seedArray[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i from 1 to 54 reaches each of the slots 1 to 54 once;
        // slot 55 is already set.
        const int ii = (21 * i) % 55;
        seedArray[ii] = mk;
        mk = Sub(mj, mk);
        if (mk < 0) mk += MBIG;
        mj = seedArray[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            seedArray[i] = Sub(seedArray[i], seedArray[1 + (i + 30) % 55]);
            if (seedArray[i] < 0) seedArray[i] += MBIG;
        }
    }
    inext = 0;
    inextp = 21;
}

int32_t DRandom::Generator::NextRaw() {
    if (++inext >= 56) inext = 1;
    if (++inextp >= 56) inextp = 1;
    int32_t r = Sub(seedArray[inext], seedArray[inextp]);
    // MBIG itself would make NextDouble return 1, outside its range.
    if (r == MBIG) r--;
    if (r < 0) r += MBIG;
    seedArray[inext] = r;
    return r;
}

DRandom::Generator& DRandom::R() {
    static Generator shared(
        static_cast<int32_t>(std::chrono::system_clock::now().time_since_epoch().count() &
                             std::numeric_limits<int32_t>::max()));
    return shared;
}

int32_t DRandom::Weighted(std::span<const float> p, std::vector<bool>* chosen, Generator& g) {
    const size_t n = p.size();
    if (n == 0 || (chosen && chosen->size() != n)) return -1;
    auto free = [&](size_t i) { return !chosen || !(*chosen)[i]; };
    float sum = 0;
    for (size_t i = 0; i < n; ++i)
        if (free(i)) sum += p[i];
    if (sum <= 0) return -1;
    const double u = g.NextDouble();
    float total = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!free(i)) continue;
        total += p[i];
        // Weights 1, 3, 6 with u = 0.35 look for 3.5: the running totals 1 and 4 give index 1. The
        // strict comparison keeps a zero weight from being picked.
        if (sum * u < total) {
            if (chosen) (*chosen)[i] = true;
            return static_cast<int32_t>(i);
        }
    }
    return static_cast<int32_t>(n) - 1;
}

}  // namespace Utils
