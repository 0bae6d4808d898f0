/*
 * Finds effects by name in a catalogue and registers the sound data types, with their fields, for
 * reading. Reading a catalogue also checks its effects, so one without clips is reported at load
 * and not when it is first played.
 */
#include "framework/core/sound/sfx_config.h"

#include <nlohmann/json.hpp>

#include "engine/assets/reflection.h"

const SoundEffect* SfxConfig::Get(std::string_view effectId) const {
    // The result points into soundEffects, so it holds only while that vector is unchanged.
    for (const SoundEffect& effect : soundEffects)
        if (effect.id == effectId) return &effect;
    return nullptr;
}

void RegisterSfxConfigTypes() {
    Engine::Reflect::Struct<SoundEffect::Clip>("SoundEffect.Clip")
        .Field("audioClip", &SoundEffect::Clip::audioClip)
        .Field("volume", &SoundEffect::Clip::volume);
    Engine::Reflect::Struct<SoundEffect>("SoundEffect")
        .Field("id", &SoundEffect::id)
        .Field("volume", &SoundEffect::volume)
        .Field("clips", &SoundEffect::clips);
    Engine::Reflect::Struct<SfxConfig>("SfxConfig")
        .Field("id", &SfxConfig::id)
        .Field("soundEffects", &SfxConfig::soundEffects,
               [](std::vector<SoundEffect>& out, const Engine::Json& j, Engine::ReadContext& ctx) {
                   // The list has to be read first, since the check below runs on the filled
                   // vector and names the offending effect.
                   if (!Engine::ReadValue(out, j, ctx)) return false;
                   for (const SoundEffect& e : out)
                       if (e.clips.empty())
                           return ctx.Fail("sound effect \"" + e.id + "\" has no clips");
                   return true;
               });
    Engine::Reflect::Struct<SfxManagerConfig>("SfxManagerConfig")
        .Field("audioMixerGroup", &SfxManagerConfig::audioMixerGroup);
}
