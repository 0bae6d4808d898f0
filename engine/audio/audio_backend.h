#pragma once
// Where sounds go. The SDL_mixer backend plays them on the audio device; the null backend of
// headless runs (and of machines without a device) only records what was asked.
#include <memory>

#include "engine/audio/audio_clip.h"

namespace Engine {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // A voice id for the sound now playing, or -1 when it could not start.
    virtual int Play(const std::shared_ptr<AudioClip>& clip, float pitch, bool loop,
                     float volume) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Stop(int voice) = 0;
    // Prepares a clip for playing at pitch 1, so its first play does not wait for conversion.
    virtual void Preload(const std::shared_ptr<AudioClip>& /*clip*/) {}
    // Called once per frame.
    virtual void Update() {}
};

class NullAudioBackend final : public AudioBackend {
  public:
    const char* name() const override { return "null"; }
    int Play(const std::shared_ptr<AudioClip>&, float, bool, float) override { return ++plays; }
    void SetVolume(int, float) override {}
    void Stop(int) override { ++stops; }
    void Preload(const std::shared_ptr<AudioClip>&) override { ++preloads; }

    int plays = 0;
    int stops = 0;
    int preloads = 0;
};

}  // namespace Engine
