/*
 * Keeps keys sorted by time and blends between the two around the asked time; Evaluate's binary
 * search depends on that order.
 */
#include "engine/tween/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
bool EarlierKey(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}
}  // namespace

// The stable sort leaves keys of equal time in the order given; AddKey likewise puts a new key
// after its equals.
void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
}

void AnimationCurve::AddKey(const Keyframe& key) {
    keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, EarlierKey), key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float span = k1.time - k0.time;
    // An infinite slope would make the sum below infinite or NaN.
    if (span <= 0 || std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    const float s = (time - k0.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Slopes are per unit of time, hence the factor span. Keys (0, 0) and (2, 10) with flat
    // tangents give s = 0.25 at time 0.5, h01 = 0.15625 and the value 1.5625.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace Engine
