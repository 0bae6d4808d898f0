#pragma once
// Easing curves: how a tween's share of its time maps to its share of the way to the end value.
// The standard curves: back overshoots by 1.70158; elastic has amplitude 1 and period 0.3
// (0.45 for in-out).
#include <cstdint>

namespace Engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
};

// What a tween uses when nobody names an ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased value at t in [0, 1]: 0 at 0 and 1 at 1; back and elastic leave [0, 1] between.
float EaseValue(Ease ease, float t);

}  // namespace Engine
