#pragma once
// The handle every play returns. It refers to the source, not to one play: once the source has
// been taken for another effect, the handle controls that effect.
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/object.h"

struct PlayingSoundEffect {
    std::string id;
    std::shared_ptr<Engine::AudioClip> clip;
    Engine::Ref<Engine::AudioSource> source;
    float volume = 0;  // what the source was given
    float volumeModifier = 1;

    void SetPitch(float pitch);
    void SetLoop(bool loop);
    // Sets the source to volume x modifier.
    void SetVolumeModifier(float modifier);
    bool IsPlaying() const;
};
