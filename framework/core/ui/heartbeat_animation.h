#pragma once
// A double beat of the node's scale once a second, for as long as it is enabled.
#include "engine/core/component.h"
#include "engine/tween/tween_handle.h"

class HeartbeatAnimation final : public Engine::Component {
  public:
    static constexpr float PAUSE = 0.3f;
    static constexpr float BEAT = 0.1f;
    static constexpr float BEAT_SCALE = 1.1f;

    Engine::Sequence heartbeatSequence;

    void OnEnable() override;
    void OnDisable() override { heartbeatSequence.Kill(); }
};
