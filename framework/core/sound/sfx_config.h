#pragma once
// Designer data of the sound effects: the output mixer group (SfxManagerConfig) and named
// effect catalogues (SfxConfig), each effect standing for one or more clips.
// Read from assets/Config/SfxManagerConfig.json and assets/Config/SfxConfig.json.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"

struct SfxManagerConfig {
    // Every effect plays through it; its mixer exposes "SfxVolume" in decibels.
    std::shared_ptr<Engine::AudioMixerGroup> audioMixerGroup;
};

struct SoundEffect {
    struct Clip {
        std::shared_ptr<Engine::AudioClip> audioClip;
        float volume = 1;
    };

    std::string id;
    float volume = 1;
    std::vector<Clip> clips;  // at least one; one is picked at random per play
};

struct SfxConfig {
    static constexpr std::string_view DEFAULT_ID = "default";

    std::string id;
    std::vector<SoundEffect> soundEffects;

    // The first effect named id, or null.
    const SoundEffect* Get(std::string_view effectId) const;
};
