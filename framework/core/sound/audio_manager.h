#pragma once
// The single way in to the game's sounds: AudioManager::Sfx() is the effect manager on the
// same node (null until one exists).
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/sound/sfx_manager.h"

class AudioManager final : public Engine::Component {
  public:
    static inline Singleton::Instance<AudioManager> instance;

    Engine::Ref<SfxManager> sfx;

    static SfxManager* Sfx() { return instance ? instance->sfx.Get() : nullptr; }

    void Awake() override;
};
