#pragma once
// Mixer groups: every source routed to a group plays at its volume, times its parents'. Each
// group's volume is in decibels and may be exposed under a parameter name ("SfxVolume") that
// scripts set through the mixer.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, std::weak_ptr<AudioMixerGroup> parent)
        : name_(std::move(name)), parent_(std::move(parent)) {}
    const std::string& name() const { return name_; }
    float volumeDb = 0;
    // This group's gain times its parents', as a linear factor (-80 dB and below is silence).
    float EffectiveVolume() const;

private:
    std::string name_;
    std::weak_ptr<AudioMixerGroup> parent_;
};

class AudioMixer {
public:
    explicit AudioMixer(std::string name = "Mixer");
    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& master() const { return master_; }

    // A group under parent (the master when null); its volume exposed as exposedName if given.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, std::string exposedName = {},
                                              const std::shared_ptr<AudioMixerGroup>& parent = nullptr);
    // Groups named name, or the first group whose name starts with it ("" is every group).
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view path) const;

    // False, with a warning, for a name that is not exposed.
    bool SetFloat(std::string_view exposedName, float valueDb);
    bool GetFloat(std::string_view exposedName, float& valueDb) const;

private:
    struct Exposed {
        std::string name;
        std::shared_ptr<AudioMixerGroup> group;
    };
    const Exposed* FindExposed(std::string_view name) const;
    std::string name_;
    std::shared_ptr<AudioMixerGroup> master_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::vector<Exposed> exposed_;
};

// Decibels to a linear gain and back; -80 dB and below is silence.
float DecibelsToLinear(float db);
float LinearToDecibels(float linear);

}  // namespace Engine
