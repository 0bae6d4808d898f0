/*
 * Works out the gain of mixer groups and finds groups by name or exposed parameter. Groups link to
 * their parents weakly, while the mixer's own list keeps them alive. Setting a parameter only
 * stores decibels on the group; the linear factor is computed afresh at each EffectiveVolume call,
 * so a change is heard from the next one.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

#include "engine/core/log.h"

namespace Engine {

float DecibelsToLinear(float db) {
    return db <= -80.0f ? 0.0f : std::pow(10.0f, db / 20.0f);
}
float LinearToDecibels(float linear) {
    // The floor mirrors DecibelsToLinear, since 20 * log10(1e-4) is -80, and keeps zero and
    // negative input away from log10.
    return linear <= 1e-4f ? -80.0f : 20.0f * std::log10(linear);
}

float AudioMixerGroup::EffectiveVolume() const {
    float v = DecibelsToLinear(volumeDb);
    // Gains multiply up the chain: -20 dB under a -20 dB parent gives 0.1 * 0.1 = 0.01.
    if (auto p = parent_.lock()) v *= p->EffectiveVolume();
    return v;
}

AudioMixer::AudioMixer(std::string name)
    : name_(std::move(name)),
      master_(std::make_shared<AudioMixerGroup>("Master", std::weak_ptr<AudioMixerGroup>{})) {
    groups_.push_back(master_);
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(
    std::string name, std::string exposedName, const std::shared_ptr<AudioMixerGroup>& parent) {
    auto g = std::make_shared<AudioMixerGroup>(std::move(name), parent ? parent : master_,
                                               weak_from_this());
    groups_.push_back(g);
    if (!exposedName.empty()) exposed_.push_back({std::move(exposedName), g});
    return g;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(
    std::string_view path) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (const auto& g : groups_)
        if (g->name() == path) out.push_back(g);
    // Prefixes count only when no name matches exactly.
    if (out.empty())
        for (const auto& g : groups_)
            if (g->name().starts_with(path)) out.push_back(g);
    return out;
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view name) const {
    for (const auto& e : exposed_)
        if (e.name == name) return &e;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view exposedName, float valueDb) {
    const Exposed* e = FindExposed(exposedName);
    if (!e) {
        Log::Warning("Mixer {} has no exposed parameter {}", name_, exposedName);
        return false;
    }
    e->group->volumeDb = valueDb;
    return true;
}

bool AudioMixer::GetFloat(std::string_view exposedName, float& valueDb) const {
    const Exposed* e = FindExposed(exposedName);
    // An unknown name leaves valueDb untouched.
    if (!e) return false;
    valueDb = e->group->volumeDb;
    return true;
}

}  // namespace Engine
