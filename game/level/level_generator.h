#pragma once
// Builds the level LevelManager chose: the template "Levels/Level<number>" at the origin.
#include "engine/core/core.h"
#include "framework/core/singleton/singleton.h"

namespace Events::Progression {
struct LoadLevel;
}

class LevelGenerator final : public Engine::Component {
  public:
    static inline Singleton::Instance<LevelGenerator> instance;

    Engine::Ref<Engine::Node> level;

    void Awake() override;
    void OnEnable() override;
    void OnLoadLevel(const Events::Progression::LoadLevel& data);

  private:
    bool registered_ = false;
};
