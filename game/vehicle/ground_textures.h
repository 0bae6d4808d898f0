#pragma once
// Moving ground textures: treadmill belts scroll, the sea sways.
#include "engine/core/core.h"

namespace Engine {
class Material;
}

class Treadmill final : public Engine::Component {
  public:
    static constexpr float SPEED = 2.0f;
    Engine::Material* material = nullptr;  // this renderer's own material, owned by it
    void Awake() override;
    void Update() override;
};

class Sea final : public Engine::Component {
  public:
    Engine::Material* seaMaterial = nullptr;
    void Awake() override;
};
