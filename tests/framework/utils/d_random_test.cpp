/*
 * Checks the seeded random generator and the helpers built on it: ranges, weighted choice,
 * sampling and shuffling. Seeded calls are compared with fixed raw draws, so a change in the
 * generator or in the number of draws a helper takes shows up as a different result. Calls without
 * a seed are checked only for properties that hold whatever is drawn.
 */
#include "framework/core/utils/d_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using Utils::DRandom;

namespace {

TEST(DRandom, SeedsGiveTheKnownSubtractiveSequences) {
    struct Case {
        int32_t seed;
        std::vector<int32_t> raw;
    } cases[] = {
        {0, {1559595546, 1755192844, 1649316166, 1198642031, 442452829}},
        {1, {534011718, 237820880, 1002897798, 1657007234, 1412011072}},
        {42, {1434747710, 302596119, 269548474, 1122627734, 361709742}},
        // The smallest integer seeds like the largest, whose third draw differs from seed 0's.
        {INT32_MIN, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
    };
    for (const auto& c : cases) {
        DRandom::Generator g(c.seed);
        std::vector<int32_t> got;
        // All draws come from one generator, because later values depend on the state left by
        // earlier ones.
        for (size_t i = 0; i < c.raw.size(); ++i) got.push_back(g.NextRaw());
        EXPECT_EQ(got, c.raw) << c.seed;
    }
    // Negative seeds fold onto their magnitude.
    EXPECT_EQ(DRandom::Generator(-42).NextRaw(), 1434747710);
}

TEST(DRandom, DrawsScaleTheRawValue) {
    EXPECT_DOUBLE_EQ(DRandom::Generator(0).NextDouble(), 1559595546.0 / 2147483647.0);
    // A draw is scaled to a fraction and the product is cut down, not rounded: 0.6681 * 100 gives
    // 66. In the next check, 0.2487 * 10 gives 2, so the result is 12.
    EXPECT_EQ(DRandom::Index(100, 42), static_cast<int32_t>(1434747710.0 / 2147483647.0 * 100));
    EXPECT_EQ(DRandom::Range(10, 20, 1),
              10 + static_cast<int32_t>(534011718.0 / 2147483647.0 * 10));
    EXPECT_FLOAT_EQ(DRandom::Range(2.0f, 4.0f, 0),
                    2.0f + 2.0f * static_cast<float>(1559595546.0 / 2147483647.0));
    // A range with equal ends has nothing to choose from and returns that end.
    EXPECT_EQ(DRandom::Range(DRandom::Domain<int32_t>(3, 3)), 3);
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = DRandom::Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
    }
}

TEST(DRandom, WeightedChoice) {
    // With no positive weight, or no weights at all, nothing can be chosen and the index is -1. A
    // mask whose length differs from the weights gives the same answer.
    EXPECT_EQ(DRandom::Index(std::vector<float>{0, 0}), -1);
    EXPECT_EQ(DRandom::Index(std::vector<float>{}), -1);
    std::vector<bool> wrongLength(3);
    EXPECT_EQ(DRandom::Index(std::vector<float>{1, 1}, wrongLength), -1);
    int ones = 0;
    for (int seed = 0; seed < 4000; ++seed)
        ones += DRandom::Index(std::vector<int32_t>{1, 3}, seed) == 1;
    // The second weight holds 3 of 4 parts, so about 0.75 of the picks. The seeds are fixed, which
    // makes the count the same on every run.
    EXPECT_NEAR(ones / 4000.0, 0.75, 0.03);
    std::vector<bool> chosen(3);
    std::vector<int32_t> got;
    // Each call marks its pick in the mask, so three calls return each index once, in some order.
    // With the mask full, the next call returns -1.
    for (int i = 0; i < 3; ++i) got.push_back(DRandom::Index(std::vector<float>{1, 1, 1}, chosen));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(DRandom::Index(std::vector<float>{1, 1, 1}, chosen), -1);
    // A zero weight is never chosen while others remain.
    std::vector<bool> some(3);
    for (int i = 0; i < 2; ++i) EXPECT_NE(DRandom::Index(std::vector<float>{1, 0, 1}, some, i), 1);
}

TEST(DRandom, SamplingAndShuffling) {
    const std::vector<int> two{1, 2};
    // Elements are drawn without repeats, so asking for 3 out of 2 gives an empty optional and not
    // a shorter list.
    EXPECT_FALSE(DRandom::Randoms(two, 3).has_value());
    auto both = DRandom::Randoms(two, 2);
    ASSERT_TRUE(both.has_value());
    std::sort(both->begin(), both->end());
    EXPECT_EQ(*both, two);

    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    DRandom::Shuffle(a, 7);
    DRandom::Shuffle(b, 7);
    EXPECT_EQ(a, b);
    // Sorting a copy shows that the shuffle only reorders and neither loses nor doubles an
    // element.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Durstenfeld with seed 0: first draw k in [0, 8) swaps into the last place.
    std::vector<int> c{0, 1, 2, 3, 4, 5, 6, 7};
    DRandom::Shuffle(c, 0);
    // Each element equals its index, so the last one tells which place was drawn: 0.7262 * 8 =
    // 5.81, cut to 5.
    EXPECT_EQ(c.back(), static_cast<int>(1559595546.0 / 2147483647.0 * 8));
    EXPECT_EQ(DRandom::Random(std::vector<int>{5, 6, 7}, 42),
              5 + static_cast<int>(1434747710.0 / 2147483647.0 * 3));
}

}  // namespace
