/*
 * Checks the easing functions and animation curves by value, then a tween that uses a curve as its
 * ease. The engine's eases are compared with a second set of formulas kept here, and a few of them
 * also with constants that do not depend on those formulas. Curves are sampled between their keys,
 * on them and outside them. The last test runs a tween in a world with a fixed frame time, so that
 * a number of steps gives an exact time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/tween.h"
#include "tests/support/test_world.h"

using namespace Engine;

namespace {

// Penner's equations with b = 0, c = 1, d = 1, written out independently of the engine.
double Penner(Ease e, double t) {
    const double pi = 3.14159265358979323846;
    // Sets how far the Back eases overshoot. InBack at 0.5 gives 0.25 * (2.70158 * 0.5 - 1.70158)
    // = -0.0876975, the value used again in HandPickedValues.
    const double s = 1.70158;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return -0.5 * (std::cos(pi * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            // The halves must meet at 0.5: the first gives 2 * 0.25 = 0.5 and the second -0.5 * (0
            // - 1) = 0.5.
            return t < 0.5 ? 2 * t * t : -0.5 * ((2 * t - 1) * (2 * t - 3) - 1);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return (t - 1) * (t - 1) * (t - 1) + 1;
        case Ease::InOutCubic: {
            // Doubling t lets each half use the plain cubic over a full unit. At u = 1 both
            // branches give 0.5.
            const double u = 2 * t;
            return u < 1 ? 0.5 * u * u * u : 0.5 * ((u - 2) * (u - 2) * (u - 2) + 2);
        }
        case Ease::InCirc:
            return -(std::sqrt(1 - t * t) - 1);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc: {
            const double u = 2 * t;
            return u < 1 ? -0.5 * (std::sqrt(1 - u * u) - 1)
                         : 0.5 * (std::sqrt(1 - (u - 2) * (u - 2)) + 1);
        }
        case Ease::InBack:
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack:
            return (t - 1) * (t - 1) * ((s + 1) * (t - 1) + s) + 1;
        case Ease::InOutBack: {
            // The overshoot is enlarged because each half is scaled down to half the height.
            const double s2 = s * 1.525, u = 2 * t;
            return u < 1 ? 0.5 * (u * u * ((s2 + 1) * u - s2))
                         : 0.5 * ((u - 2) * (u - 2) * ((s2 + 1) * (u - 2) + s2) + 2);
        }
        case Ease::InElastic: {
            // The ends are returned exactly. At t = 0 the formula alone would leave about -0.0005
            // instead of 0, as the decaying power never reaches zero.
            if (t == 0 || t == 1) return t;
            const double p = 0.3, q = p / 4, u = t - 1;
            return -(std::pow(2, 10 * u) * std::sin((u - q) * 2 * pi / p));
        }
        case Ease::OutElastic: {
            if (t == 0 || t == 1) return t;
            // With q a quarter of the period p, the sine is -1 at t = 0 and cancels the 1 added at
            // the end, so the curve starts at 0.
            const double p = 0.3, q = p / 4;
            return std::pow(2, -10 * t) * std::sin((t - q) * 2 * pi / p) + 1;
        }
        case Ease::InOutElastic: {
            if (t == 0 || t == 1) return t;
            const double p = 0.45, q = p / 4, u = 2 * t - 1;
            // Here u runs from -1 to 1. At u = 0 this half would give 0.5, and so does the one
            // below, so there is no jump.
            if (u < 0) return -0.5 * (std::pow(2, 10 * u) * std::sin((u - q) * 2 * pi / p));
            return std::pow(2, -10 * u) * std::sin((u - q) * 2 * pi / p) * 0.5 + 1;
        }
    }
    // Reached only by an ease that has no case above. No formula gives -1 at the tested points, so
    // the comparison would fail.
    return -1;
}

}  // namespace

TEST(TweenEase, MatchesPennerAtKnownPoints) {
    // The list is written by hand: a new ease needs an entry here as well as a case in Penner.
    const Ease all[] = {Ease::Linear,    Ease::InSine,     Ease::OutSine,     Ease::InOutSine,
                        Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,   Ease::InCubic,
                        Ease::OutCubic,  Ease::InOutCubic, Ease::InCirc,      Ease::OutCirc,
                        Ease::InOutCirc, Ease::InBack,     Ease::OutBack,     Ease::InOutBack,
                        Ease::InElastic, Ease::OutElastic, Ease::InOutElastic};
    // Both ends and the exact middle are included, since the elastic eases treat the ends apart
    // and the InOut eases change branch at the middle.
    const float points[] = {0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 1.0f};
    for (Ease e : all)
        for (float t : points)
            EXPECT_NEAR(EaseValue(e, t), Penner(e, t), 1e-4)
                << "ease " << static_cast<int>(e) << " at " << t;
}

// Guards against the same mistake in the engine and in Penner, with a tighter tolerance. OutSine
// at a third, for example, is the sine of 30 degrees, 0.5.
TEST(TweenEase, HandPickedValues) {
    struct Case {
        Ease ease;
        float t;
        float value;
    } cases[] = {
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutSine, 1.0f / 3, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutElastic, 0.15f, 1.0f + 0.3535534f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-5) << static_cast<int>(c.ease);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// A key is given as time, value, incoming tangent and outgoing tangent.
TEST(AnimationCurve, HermiteBetweenKeysAndFlatOutside) {
    // Tangents 2 and 0 over a span of 2: at the middle 0.125*2*2 + 0.5*4 = 2.5.
    AnimationCurve c({{2, 4, 0, 0}, {0, 0, 0, 2}});  // given out of order on purpose
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 2.5f);
    // Before the first key and after the last the curve holds that key's value and does not follow
    // its tangent.
    EXPECT_FLOAT_EQ(c.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(3.0f), 4.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.0f), 4.0f);

    AnimationCurve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);  // 3s^2 - 2s^3
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);

    // Tangents equal to the slope between the keys turn the cubic into a straight line.
    AnimationCurve line({{0, 0, 1, 1}, {1, 1, 1, 1}});
    EXPECT_NEAR(line.Evaluate(0.3f), 0.3f, 1e-6);
}

TEST(AnimationCurve, ThreeKeysStepsAndEmpty) {
    AnimationCurve c;
    // A curve without keys gives 0, and with a single key it gives that key's value at any time.
    EXPECT_EQ(c.Evaluate(0.5f), 0.0f);
    c.AddKey({1, 10, 0, 0});
    EXPECT_EQ(c.Evaluate(-5.0f), 10.0f);
    c.AddKey({0, 0, 0, 0});
    c.AddKey({2, 0, 0, 0});
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 5.0f);  // flat tangents: the middle of a segment is its mean
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5.0f);

    // An infinite outgoing tangent holds the key's value right up to the next key, whose own value
    // applies from exactly its time.
    AnimationCurve step({{0, 1, 0, INFINITY}, {1, 3, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 3.0f);
}

TEST(AnimationCurve, DrivesATweenAsItsEase) {
    ::Test::TestWorld tw(0.125f);
    Node* n = tw.world().CreateNode("N");
    // Two frames of 0.125 s are a quarter of the move, where the smooth curve gives 0.15625 and
    // not 0.25.
    Tweens::LocalMoveX(n, 8, 1).SetEase(AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}));
    tw.Step(2);
    EXPECT_FLOAT_EQ(n->localPosition().x, 8 * 0.15625f);
    tw.Step(2);
    EXPECT_FLOAT_EQ(n->localPosition().x, 4.0f);
}
