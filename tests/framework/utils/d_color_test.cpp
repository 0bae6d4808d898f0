/*
 * Checks colour conversion to LAB and back, the CIEDE2000 distance between two LAB colours, and
 * the small helpers around them for blending, hashing, text and greys. Expected values are known
 * reference numbers where they exist; otherwise a result is checked against its own input, as in
 * the round trip.
 */
#include "framework/core/utils/d_color.h"

#include <gtest/gtest.h>

#include <unordered_set>

using Utils::DColor;
using Lab = DColor::LABColor;

namespace {

TEST(DColor, LabRoundTripsWithinAHundredth) {
    // Steps of 0.125 are exact in binary, so each loop really reaches 1.0 and the grid covers 9 *
    // 9 * 9 = 729 colours, corners included.
    for (float r = 0; r <= 1.0f; r += 0.125f)
        for (float g = 0; g <= 1.0f; g += 0.125f)
            for (float b = 0; b <= 1.0f; b += 0.125f) {
                const Engine::Color back = Lab(Engine::Color(r, g, b, 1)).ToColor();
                EXPECT_NEAR(back.r, r, 0.01f);
                EXPECT_NEAR(back.g, g, 0.01f);
                EXPECT_NEAR(back.b, b, 0.01f);
                EXPECT_EQ(back.a, 1.0f);
            }
}

TEST(DColor, KnownLabValues) {
    const Lab white(Engine::Color::White()), red(Engine::Color(1, 0, 0, 1));
    EXPECT_NEAR(white.l, 100, 0.05);
    // White has no hue, so both colour axes must be close to zero. A wrong reference white in the
    // conversion would show up here first.
    EXPECT_NEAR(white.a, 0, 0.05);
    EXPECT_NEAR(white.b, 0, 0.05);
    EXPECT_NEAR(red.l, 53.24, 0.05);
    EXPECT_NEAR(red.a, 80.09, 0.1);
    EXPECT_NEAR(red.b, 67.20, 0.1);
    EXPECT_EQ(Lab(Engine::Color::Black()).l, 0);
}

// Sharma, Wu and Dalal's CIEDE2000 test data.
TEST(DColor, Ciede2000MatchesThePublishedPairs) {
    // Some neighbouring rows differ only slightly in one input, such as 0.0009 against 0.0011, yet
    // the distance jumps from 7.1792 to 7.2195. There the hues lie almost 180 degrees apart and
    // the mean hue switches sides, so these rows test that branch. The tolerance of 1e-4 suits the
    // four decimals given.
    struct Pair {
        Lab a, b;
        float distance;
    } pairs[] = {
        {{50, 2.6772f, -79.7751f}, {50, 0, -82.7485f}, 2.0425f},
        {{50, 3.1571f, -77.2803f}, {50, 0, -82.7485f}, 2.8615f},
        {{50, 2.8361f, -74.0200f}, {50, 0, -82.7485f}, 3.4412f},
        {{50, -1.3802f, -84.2814f}, {50, 0, -82.7485f}, 1.0000f},
        {{50, 0, 0}, {50, -1, 2}, 2.3669f},
        {{50, 2.4900f, -0.0010f}, {50, -2.4900f, 0.0009f}, 7.1792f},
        {{50, 2.4900f, -0.0010f}, {50, -2.4900f, 0.0011f}, 7.2195f},
        {{50, -0.0010f, 2.4900f}, {50, 0.0009f, -2.4900f}, 4.8045f},
        {{50, -0.0010f, 2.4900f}, {50, 0.0011f, -2.4900f}, 4.7461f},
        {{50, 2.5f, 0}, {50, 0, -2.5f}, 4.3065f},
        {{50, 2.5f, 0}, {73, 25, -18}, 27.1492f},
        {{50, 2.5f, 0}, {61, -5, 29}, 22.8977f},
        {{50, 2.5f, 0}, {56, -27, -3}, 31.9030f},
        {{50, 2.5f, 0}, {58, 24, 15}, 19.4535f},
        {{50, 2.5f, 0}, {50, 3.1736f, 0.5854f}, 1.0000f},
        {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644f},
        {{22.7233f, 20.0904f, -46.6940f}, {23.0331f, 14.9730f, -42.5619f}, 2.0373f},
        {{2.0776f, 0.0795f, -1.1350f}, {0.9033f, -0.0636f, -0.5514f}, 0.9082f},
    };
    for (const auto& p : pairs) {
        EXPECT_NEAR(Lab::Distance(p.a, p.b), p.distance, 1e-4)
            << p.a.ToString() << " / " << p.b.ToString();
        EXPECT_NEAR(Lab::Distance(p.b, p.a), p.distance, 1e-4) << "symmetric";
    }
    EXPECT_EQ(Lab::Distance({40, 10, 10}, {40, 10, 10}), 0.0f);
}

TEST(DColor, LerpEqualityHashTextAndGreys) {
    const Lab a(10, 20, 30), b(20, 40, 60);
    EXPECT_EQ(Lab::Lerp(a, b, 0.5f), Lab(15, 30, 45));
    // A fraction above 1 is clamped, so the blend stops at the second colour.
    EXPECT_EQ(Lab::Lerp(a, b, 2.0f), b);
    EXPECT_NE(a, Lab(10, 20, 31));
    // The repeated colour must hash and compare equal to the first one, which leaves two entries.
    std::unordered_set<Lab> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(Lab(53.5f, -1, 0.25f).ToString(), "L:53.5 A:-1 B:0.25");
    // Blending a colour with itself must give it back at any fraction, within the same 0.01
    // allowed for the round trip.
    const Engine::Color mid = Lab::Lerp(Engine::Color(1, 0, 0, 1), Engine::Color(1, 0, 0, 1), 0.3f);
    EXPECT_NEAR(mid.r, 1, 0.01f);
    // The expected 0.6 fits the plain mean, (0.3 + 0.6 + 0.9) / 3; the usual luma weights would
    // give about 0.545. The input alpha of 0.5 is replaced by 1.
    const Engine::Color grey = DColor::ToGrayScale(Engine::Color(0.3f, 0.6f, 0.9f, 0.5f));
    EXPECT_NEAR(grey.r, 0.6f, 1e-6);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_EQ(grey.a, 1.0f);
    EXPECT_EQ(DColor::GetGrayColor(0.2f), Engine::Color(0.2f, 0.2f, 0.2f, 1));
}

}  // namespace
