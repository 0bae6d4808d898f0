#pragma once
// Cycles a material's main colour through a list of colours, interpolating in L*a*b* so the
// blends stay even to the eye. The tween stops with Kill() or when the tweener goes away.
#include <functional>
#include <vector>

#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "framework/core/utils/d_color.h"

namespace Utils {

class DColor::ColorTweener {
  public:
    // loop: round the whole list forever; otherwise run once to the last colour and call
    // onComplete. randomStart begins at a random point of the list.
    ColorTweener(std::vector<Engine::Color> colors, Engine::Material* material, float duration,
                 Engine::Ease ease = Engine::Ease::Linear, bool loop = true,
                 std::function<void()> onComplete = {}, bool randomStart = false);
    ~ColorTweener() { Kill(); }
    ColorTweener(const ColorTweener&) = delete;
    ColorTweener& operator=(const ColorTweener&) = delete;

    void Kill() { tweener.Kill(); }

    std::vector<Engine::Color> colors;
    Engine::Material* material;
    float duration;
    Engine::Ease ease;
    bool loop;
    std::function<void()> onComplete;
    bool randomStart;
    std::vector<LABColor> labColors;
    Engine::Tween tweener;
    float value = 0;
    float random = 0;

  private:
    void Apply();
};

}  // namespace Utils
