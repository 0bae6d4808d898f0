#pragma once
// A light streak (the child "Light") that sweeps across its parent every couple of seconds,
// starting and ending fully outside it: mask the parent to keep it inside.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween_handle.h"

namespace Engine {
class RectTransform;
}

class LightEffect final : public Engine::Component {
  public:
    static constexpr float WAIT = 1.0f;
    static constexpr float SWEEP = 0.75f;

    Engine::Sequence lightSequence;

    // The streak's start: its far edge just left of a parent `parentWidth` wide.
    static float StartX(float streakWidth, float streakHeight, float worldZDegrees,
                        float parentWidth);

    void OnEnable() override;
    // Kept, paused, for the next time the menu shows: most shows meet the same layout.
    void OnDisable() override { lightSequence.Pause(); }

  private:
    // What the kept sequence sweeps, and from where.
    Engine::Ref<Engine::RectTransform> sweptStreak_;
    float sweptFrom_ = 0;
};
