#pragma once
// Sounds through SDL2_mixer: each clip is converted for the device (and resampled for its
// pitch) the first time it plays at that pitch.
#include <array>
#include <memory>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace Engine {

class SdlAudioBackend final : public AudioBackend {
  public:
    // Null, logged once, when no audio device opens.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl_mixer"; }
    int Play(const std::shared_ptr<AudioClip>& clip, float pitch, bool loop, float volume) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;
    void Preload(const std::shared_ptr<AudioClip>& clip) override;
    void Update() override;

    static constexpr int kChannels = 32;

  private:
    SdlAudioBackend(int frequency, uint16_t format, int channels);
    int Channel(int voice) const;
    // The clip converted for the device at this pitch, made on first use; null when it cannot be.
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip, float pitch);

    int frequency_;
    uint16_t format_;
    int channels_;
    // Playing clips are held until their channel is done, so their data outlives the mix.
    std::array<std::shared_ptr<AudioClip>, kChannels> playing_;
    std::array<int, kChannels> generation_{};
};

}  // namespace Engine
