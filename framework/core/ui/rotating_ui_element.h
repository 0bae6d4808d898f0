#pragma once
// Turns the node endlessly about its z axis, one turn per period; disabled, it goes back to
// the angle it started at.
#include "engine/core/component.h"
#include "engine/tween/tween_handle.h"

class RotatingUiElement final : public Engine::Component {
  public:
    float period = 8;
    bool clockWise = true;
    Engine::Tween rotationTweener;
    float initialAngle = -1;  // -1: not yet read

    void OnEnable() override;
    void OnDisable() override;
};
