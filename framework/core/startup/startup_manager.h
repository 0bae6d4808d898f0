#pragma once
// The start-up sequence of the start-up scene: waits for the player's preferences, sets the
// frame-rate defaults, queues its own loading items and hands over to the scene transition.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "framework/core/config/shader_variant_collection.h"

class StartupManager final : public Engine::Component {
  public:
    // Whether start-up has run in the current world.
    static bool IsInitialized();

    void Start() override;

    std::optional<ShaderVariantCollection> shaderVariantCollection;  // designer setting

  private:
    Engine::Routine Startup();
    void Init();
    void LoadResources();

    std::vector<ShaderVariantCollection> additionalShaderVariantCollections;
};
