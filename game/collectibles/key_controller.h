#pragma once
// A key on the track, handed out by the level pool: its model bobs and rocks for as long as
// it is out. The player's vehicle driving through it collects it (KeyCollected) and the key
// goes back to the pool; computer vehicles pass through untouched.
#include "engine/core/core.h"
#include "framework/core/pool/reusable_object.h"

class KeyController final : public ReusableObject {
  public:
    static constexpr float Y_MOVEMENT = 0.5f;
    static constexpr float MOVE_DURATION = 2.0f;
    static constexpr float ANGLE_CHANGE = 30.0f;
    static constexpr float ROTATE_DURATION = 1.1560694f;

    bool initialized = false;
    Engine::Ref<Engine::Node> model;  // child "Model"
    Engine::Vector3 initialModelPosition{0};

    void OnStart() override;
    void OnRecycle() override;
    void OnTriggerEnter(Engine::Collider& other) override;

  private:
    Engine::Quaternion initialModelRotation{1, 0, 0, 0};
    bool collected = false;
};
