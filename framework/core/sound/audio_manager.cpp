/*
 * Publishes the manager for its world and finds the effect manager beside it.
 */
#include "framework/core/sound/audio_manager.h"

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "framework/core/singleton/singleton.h"

void AudioManager::Awake() {
    Singleton::SetInstance(this, instance);
    // A reference already set through the registered field wins over this lookup.
    if (!sfx) sfx = GetComponent<SfxManager>();
}

void RegisterAudioManagerTypes() {
    Engine::Reflect::Component<AudioManager>("AudioManager").Field("sfx", &AudioManager::sfx);
}
