/*
 * Plays clips on SDL_mixer channels. Play fetches or makes the clip's converted chunk, starts it
 * on a free channel, keeps a reference to the clip and returns a voice number; SetVolume and Stop
 * turn that number back into a channel. Update polls the channels and lets go of clips that have
 * finished, so it has to be called regularly.
 */
#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "engine/core/log.h"

namespace Engine {

namespace {

// Stored on the clip, so conversions live as long as it does. Each chunk points into its entry's
// bytes, which must not be resized or freed while the chunk is in use.
struct Converted final : AudioClip::DeviceData {
    struct Entry {
        std::vector<Uint8> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<int, Entry> byPitch;  // pitch in hundredths
    ~Converted() override {
        for (auto& [pitch, e] : byPitch)
            if (e.chunk) Mix_FreeChunk(e.chunk);
    }
};

int ToMixVolume(float v) {
    // 0.5 becomes 64 of 128; a gain above 1, which a group over 0 dB can give, is capped at full.
    return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning("No audio device ({}); running without sound", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with settings other than those requested, and conversion has to aim at
    // the real ones.
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(frequency, format, channels));
}

SdlAudioBackend::SdlAudioBackend(int frequency, uint16_t format, int channels)
    : frequency_(frequency), format_(format), channels_(channels) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Halting comes first so that nothing is still being mixed when the clips, and perhaps their
    // chunks, are released.
    Mix_HaltChannel(-1);
    for (auto& clip : playing_) clip.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioBackend::Channel(int voice) const {
    if (voice < 0) return -1;
    const int channel = voice % kChannels;
    // A voice is generation * 32 + channel: 37 is channel 5, generation 1. Once a newer sound
    // takes that channel its generation is 2, so voice 37 gives -1 and cannot disturb it.
    return generation_[static_cast<size_t>(channel)] == voice / kChannels ? channel : -1;
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<AudioClip>& clip, float pitch) {
    auto* data = dynamic_cast<Converted*>(clip->deviceData.get());
    if (!data) {
        clip->deviceData = std::make_unique<Converted>();
        data = static_cast<Converted*>(clip->deviceData.get());
    }
    // Pitches are cached by rounded hundredths: 1.254 and 1.25 share key 125, and a 44100 Hz clip
    // is then read as 55125 Hz. The floor of 1 keeps the rate's factor above zero.
    const int key = std::max(1, static_cast<int>(std::lround(pitch * 100)));
    auto& entry = data->byPitch[key];
    if (!entry.chunk) {
        // Playing at pitch p is playing the samples as if they were recorded at p times their rate.
        SDL_AudioCVT cvt;
        const int sourceRate = std::max(1, clip->frequency() * key / 100);
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), sourceRate,
                              format_, static_cast<Uint8>(channels_), frequency_) < 0) {
            Log::Error("Sound {} cannot be converted for the device: {}", clip->name(),
                       SDL_GetError());
            return nullptr;
        }
        const size_t bytes = clip->samples().size() * sizeof(int16_t);
        // SDL converts in place, so the buffer needs room for the largest intermediate size,
        // len_mult times the source.
        entry.bytes.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(entry.bytes.data(), clip->samples().data(), bytes);
        cvt.buf = entry.bytes.data();
        cvt.len = static_cast<int>(bytes);
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            Log::Error("Sound {} cannot be converted for the device: {}", clip->name(),
                       SDL_GetError());
            return nullptr;
        }
        // Trimmed before the chunk is made, because Mix_QuickLoad_RAW keeps this pointer instead
        // of copying.
        entry.bytes.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
        entry.chunk =
            Mix_QuickLoad_RAW(entry.bytes.data(), static_cast<Uint32>(entry.bytes.size()));
    }
    return entry.chunk;
}

void SdlAudioBackend::Preload(const std::shared_ptr<AudioClip>& clip) {
    if (clip && !clip->samples().empty()) ChunkFor(clip, 1);
}

int SdlAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, float pitch, bool loop,
                          float volume) {
    if (!clip || clip->samples().empty() || pitch <= 0) return -1;
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // With all channels busy SDL_mixer returns -1 and the sound is dropped.
    if (channel < 0 || channel >= kChannels) return -1;
    Mix_Volume(channel, ToMixVolume(volume));
    playing_[static_cast<size_t>(channel)] = clip;
    const int gen = ++generation_[static_cast<size_t>(channel)];
    return gen * kChannels + channel;
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
    if (const int c = Channel(voice); c >= 0) Mix_Volume(c, ToMixVolume(volume));
}

void SdlAudioBackend::Stop(int voice) {
    if (const int c = Channel(voice); c >= 0) Mix_HaltChannel(c);
}

void SdlAudioBackend::Update() {
    for (int c = 0; c < kChannels; ++c)
        if (playing_[static_cast<size_t>(c)] && !Mix_Playing(c))
            playing_[static_cast<size_t>(c)].reset();
}

}  // namespace Engine
