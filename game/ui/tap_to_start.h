#pragma once
// The race screen's prompt before the first tap: every vehicle waits for it, and a new player
// needs telling. It pops in when the race begins, breathes, and goes at the first tap.
#include "engine/core/core.h"

class TapToStart final : public Engine::Component {
  public:
    static constexpr float PULSE_SCALE = 1.12f;
    static constexpr float PULSE_DURATION = 0.5f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    bool IsShown() const { return shown_; }

  private:
    void SetShown(bool shown);
    bool shown_ = false;
    bool registered_ = false;
};
