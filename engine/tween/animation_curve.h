#pragma once
// A designer's keyframed curve: Hermite segments between keys, flat outside them. Also serves
// as a tween's ease when it maps 0..1 of the time to the value's share of the way.
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

    // Keys are kept in time order whatever order they come in.
    void SetKeys(std::vector<Keyframe> keys);
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

    // 0 without keys; the first or last key's value before or after them. An infinite
    // tangent on either side of a segment holds the earlier key's value (a step).
    float Evaluate(float time) const;

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace Engine
