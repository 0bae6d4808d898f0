#pragma once
// Spins a model's wheels with the vehicle's forward speed.
#include <vector>

#include "engine/core/core.h"

class Wheels final : public Engine::Component {
  public:
    static constexpr float SPEED_MULTIPLIER = 0.3f;
    std::vector<Engine::Ref<Engine::Node>> wheels;
    float speed = 0;

    void Awake() override;
    void Update() override;
    void SetSpeed(float s) { speed = s; }
};
