/*
 * Loops a sequence that moves the streak's anchored x from one side of the parent to the mirrored
 * point on the other. Enabling restarts the kept sequence when the streak and its start are
 * unchanged, and otherwise builds a new one.
 */
#include "framework/core/ui/light_effect.h"

#include <cmath>

#include "engine/assets/reflection.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"

using namespace Engine;

float LightEffect::StartX(float streakWidth, float streakHeight, float worldZDegrees,
                          float parentWidth) {
    // For angles from 270 to 360 degrees the cosine and sine terms add up to the width of the
    // tilted streak's bounding box. An untilted streak 100 wide in a parent 300 wide starts at
    // -(100 + 0 + 300) / 2 = -200.
    const float a = (360 - worldZDegrees) * Mathf::Deg2Rad;
    return -(streakWidth * std::cos(a) + streakHeight * std::sin(a) + parentWidth) / 2;
}

void LightEffect::OnEnable() {
    Node* light = node()->Find("Light");
    auto* streak = light ? light->GetComponent<RectTransform>() : nullptr;
    Node* parent = node()->parent();
    auto* outer = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!streak || !outer) {
        lightSequence.Kill();
        return;
    }
    float z = light->eulerAngles().z;
    if (z < 0) z += 360;
    const Rect size = streak->rect();
    const float x0 = StartX(size.width, size.height, z, outer->rect().width);
    // The kept sweep puts the streak back at its start itself, or never moved it yet.
    if (lightSequence.IsActive() && sweptStreak_.Get() == streak && sweptFrom_ == x0) {
        lightSequence.Restart();
        return;
    }
    // The tween takes its start from the current position, so the streak must stand at x0 before
    // the sweep begins.
    streak->SetAnchoredPosition({x0, streak->anchoredPosition().y});
    lightSequence.Kill();
    sweptStreak_ = streak;
    sweptFrom_ = x0;
    // A cycle lasts 1 + 0.75 + 1 = 2.75 s, with 2 s of rest between sweeps.
    lightSequence =
        Tweens::NewSequence()
            .AppendInterval(WAIT)
            .Append(Tweens::To([streak] { return streak->anchoredPosition().x; },
                               [streak](float x) {
                                   streak->SetAnchoredPosition({x, streak->anchoredPosition().y});
                               },
                               -x0, SWEEP)
                        .SetEase(Ease::Linear)
                        .SetTarget(streak))
            .AppendInterval(WAIT)
            .SetLoops(-1)
            .SetRealTime()
            .SetTarget(this);
}

void RegisterLightEffectTypes() {
    Reflect::Component<LightEffect>("LightEffect");
}
