#pragma once
// The environment of the game scene; this game's levels report no progress of their own.
#include "engine/core/core.h"
#include "framework/core/singleton/singleton.h"

class EnvironmentController final : public Engine::Component {
  public:
    static inline Singleton::Instance<EnvironmentController> instance;
    void Awake() override;
    float GetProgress() const { return 0.0f; }
};
