#pragma once
// A grayscale view of the game for checking contrast: GrayscaleEffect on a camera turns what it
// draws grey in a post-process pass; GrayscaleEffectManager puts one on every camera and takes
// them off again with the debug key C.
#include "engine/core/component.h"
#include "framework/core/singleton/singleton.h"

class GrayscaleEffect final : public Engine::Component {
  public:
    static constexpr float BW_BLEND = 1;  // the shader's "_bwBlend": fully grey

    void Awake() override;
    void OnDestroy() override;
};

class GrayscaleEffectManager final : public Engine::Component {
  public:
    static inline Singleton::Instance<GrayscaleEffectManager> instance;

    bool grayscale = false;

    void Toggle();

    void Start() override;
};
