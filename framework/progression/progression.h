#pragma once
// Holds the game's ProgressionConfig asset and publishes it when it first starts. In a scene:
//   {"type": "Progression", "config": "Config/ProgressionConfig"}
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/core/singleton/singleton.h"
#include "framework/progression/progression_config.h"

class Progression final : public Engine::Component {
  public:
    static inline Singleton::Instance<Progression> instance;

    void Start() override;

    std::shared_ptr<const ProgressionConfig> config;
};
