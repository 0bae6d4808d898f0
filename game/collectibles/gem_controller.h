#pragma once
// A gem on the track, handed out by the level pool. The player's vehicle driving through it
// adds one gem and plays its collect effect; the gem then goes back to the pool. Computer
// vehicles pass through untouched.
#include "engine/core/core.h"
#include "framework/core/pool/reusable_object.h"

class GemController final : public ReusableObject {
  public:
    // Long enough for the collect burst to play out before the gem is reused.
    static constexpr double COLLECT_EFFECT_DURATION = 1.0;

    bool destroyed = false;
    Engine::Ref<Engine::Node> model;          // child "Model"
    Engine::Ref<Engine::Node> collectEffect;  // child "CollectEffect"

    void Awake() override;
    void OnEnable() override;
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;

  private:
    void Collect();
    Engine::Routine ReturnAfterEffect();
};
