#pragma once
// Plays a clip from a node: volume, pitch, loop, routed through a mixer group. Whether it is
// playing follows the clip's length on the real clock in every mode, so headless runs see the
// same isPlaying() the window does.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace Engine {

class AudioSource final : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; must be above 0
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float time() const { return position_; }
    // The volume the device plays at: volume, mute and the group's chain.
    float EffectiveVolume() const;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    bool playing_ = false;
    float position_ = 0;
    int voice_ = -1;
};

}  // namespace Engine
