#pragma once
// Mixer groups: every source routed to a group plays at its volume, times its parents'. Each
// group's volume is in decibels and may be exposed under a parameter name ("SfxVolume") that
// scripts set through the mixer.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioMixer;

class AudioMixerGroup {
  public:
    AudioMixerGroup(std::string name, std::weak_ptr<AudioMixerGroup> parent,
                    std::weak_ptr<AudioMixer> mixer = {})
        : name_(std::move(name)), parent_(std::move(parent)), mixer_(std::move(mixer)) {}
    const std::string& name() const { return name_; }
    // The mixer of a group added with AddGroup to a mixer held by a shared_ptr; else null.
    std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }
    float volumeDb = 0;
    // This group's gain times its parents', as a linear factor (-80 dB and below is silence).
    float EffectiveVolume() const;

  private:
    std::string name_;
    std::weak_ptr<AudioMixerGroup> parent_;
    std::weak_ptr<AudioMixer> mixer_;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
  public:
    explicit AudioMixer(std::string name = "Mixer");
    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& master() const { return master_; }

    // A group under parent (the master when null); its volume exposed as exposedName if given.
    std::shared_ptr<AudioMixerGroup> AddGroup(
        std::string name, std::string exposedName = {},
        const std::shared_ptr<AudioMixerGroup>& parent = nullptr);
    // Groups named name, or the first group whose name starts with it ("" is every group).
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view path) const;

    // False, with a warning, for a name that is not exposed.
    bool SetFloat(std::string_view exposedName, float valueDb);
    bool GetFloat(std::string_view exposedName, float& valueDb) const;

    // The mixer of an asset, "Audio/Mixer" -> <assets>/Audio/Mixer.json, read once and shared:
    //   {"groups": [{"name": "SFX", "parent": "Master", "exposed": "SfxVolume", "volumeDb": 0}]}
    // Null, with the error logged, when the file is missing or faulty.
    static std::shared_ptr<AudioMixer> Load(std::string_view path);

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
