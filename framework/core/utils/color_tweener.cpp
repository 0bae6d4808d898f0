/*
 * Converts the colours to L*a*b* once, then lets a tween drive a position along the list; each
 * update blends the two neighbouring colours and writes the result to the material.
 */
#include "framework/core/utils/color_tweener.h"

#include "engine/tween/tweens.h"
#include "framework/core/utils/d_math.h"
#include "framework/core/utils/d_random.h"

namespace Utils {

DColor::ColorTweener::ColorTweener(std::vector<Engine::Color> colors, Engine::Material* material,
                                   float duration, Engine::Ease ease, bool loop,
                                   std::function<void()> onComplete, bool randomStart)
    : colors(std::move(colors)),
      material(material),
      duration(duration),
      ease(ease),
      loop(loop),
      onComplete(std::move(onComplete)),
      randomStart(randomStart) {
    // Reads the member, since the parameter of the same name has been moved from.
    for (const Engine::Color& c : this->colors) labColors.push_back(LABColor::FromColor(c));
    if (labColors.empty()) return;
    const float count = static_cast<float>(labColors.size());
    random = randomStart ? DRandom::Range(0.0f, count) : 0.0f;
    Apply();
    auto onValue = [this](float v) {
        value = v;
        Apply();
    };
    // With three colours a loop runs from 0 to 3, the last stretch blending back into the first; a
    // single run ends at 2.
    if (loop) {
        tweener = Engine::Tweens::Float(0, count, duration, onValue);
        tweener.SetEase(Engine::Ease::Linear).SetLoops(-1);
    } else {
        tweener = Engine::Tweens::Float(0, count - 1, duration, onValue);
        tweener.SetEase(Engine::Ease::Linear).OnComplete([this] {
            if (this->onComplete) this->onComplete();
        });
    }
}

void DColor::ColorTweener::Apply() {
    const int32_t count = static_cast<int32_t>(labColors.size());
    const float x = DMath::Mod(random + value, static_cast<float>(count));
    // The float modulo can round up to count itself.
    const int32_t i = std::min(static_cast<int32_t>(x), count - 1);
    const int32_t j = (i + 1) % count;
    // The tween is linear, so the ease shapes each blend separately. With three colours, position
    // 3.5 wraps to 0.5: halfway from colour 0 to 1 before easing.
    const float t = Engine::EaseValue(ease, x - static_cast<float>(i));
    SetMaterialColor(material, LABColor::ToColor(LABColor::Lerp(labColors[i], labColors[j], t)));
}

}  // namespace Utils
