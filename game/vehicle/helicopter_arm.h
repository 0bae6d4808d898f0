#pragma once
// A helicopter's rotor: idles slowly, spins up for flight.
#include "engine/core/core.h"

class HelicopterArm final : public Engine::Component {
  public:
    static constexpr float NORMAL_SPEED = 200.0f;
    static constexpr float MAX_SPEED = 1600.0f;
    float speed = 0;
    bool IsFullSpeed = false;

    void Awake() override { NormalSpeed(); }
    void Update() override;
    void FullSpeed();
    void NormalSpeed();

  private:
    void SpinTo(float target);
};
