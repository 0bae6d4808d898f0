/*
 * Picks the tweeny curve for an Ease and runs it from 0 to 1, so the result is the share of the
 * way covered. EaseValue holds no state and doesn't clamp t itself: keeping it in [0, 1] is up to
 * the caller.
 */
#include "engine/tween/ease.h"

#include <tweeny/easing.h>

namespace Engine {

namespace {
// A template because each tweeny curve has its own type. With 0 and 1 as the ends, InQuad at t =
// 0.5 gives 0.25.
template <class E>
float Run(const E& e, float t) {
    return e.run(t, 0.0f, 1.0f);
}
}  // namespace

float EaseValue(Ease ease, float t) {
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return Run(E::sinusoidalIn, t);
        case Ease::OutSine:
            return Run(E::sinusoidalOut, t);
        case Ease::InOutSine:
            return Run(E::sinusoidalInOut, t);
        case Ease::InQuad:
            return Run(E::quadraticIn, t);
        case Ease::OutQuad:
            return Run(E::quadraticOut, t);
        case Ease::InOutQuad:
            return Run(E::quadraticInOut, t);
        case Ease::InCubic:
            return Run(E::cubicIn, t);
        case Ease::OutCubic:
            return Run(E::cubicOut, t);
        case Ease::InOutCubic:
            return Run(E::cubicInOut, t);
        case Ease::InCirc:
            return Run(E::circularIn, t);
        case Ease::OutCirc:
            return Run(E::circularOut, t);
        case Ease::InOutCirc:
            return Run(E::circularInOut, t);
        case Ease::InBack:
            return Run(E::backIn, t);
        case Ease::OutBack:
            return Run(E::backOut, t);
        case Ease::InOutBack:
            return Run(E::backInOut, t);
        case Ease::InElastic:
            return Run(E::elasticIn, t);
        case Ease::OutElastic:
            return Run(E::elasticOut, t);
        case Ease::InOutElastic:
            return Run(E::elasticInOut, t);
    }
    // Reached only by a value that matches no case, which then eases linearly.
    return t;
}

}  // namespace Engine
