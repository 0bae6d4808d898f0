#pragma once
// A light streak (the child "Light") that sweeps across its parent every couple of seconds,
// starting and ending fully outside it: mask the parent to keep it inside.
#include "engine/core/component.h"
#include "engine/tween/tween_handle.h"

class LightEffect final : public Engine::Component {
  public:
    static constexpr float WAIT = 1.0f;
    static constexpr float SWEEP = 0.75f;

    Engine::Sequence lightSequence;

    // The streak's start: its far edge just left of a parent `parentWidth` wide.
    static float StartX(float streakWidth, float streakHeight, float worldZDegrees,
                        float parentWidth);

    void OnEnable() override;
    void OnDisable() override { lightSequence.Kill(); }
};
