/*
 * Reads a WAV file whole into memory as 16-bit samples in the machine's byte order, keeping the
 * file's own channel count and rate.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>

#include "engine/core/log.h"

namespace Engine {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      samples_(std::move(samples)) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    SDL_AudioSpec wav;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // SDL's WAV reader needs no audio device.
    if (!SDL_LoadWAV(path.c_str(), &wav, &data, &length)) {
        Log::Error("Could not load sound {}: {}", path, SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    // Gives 1 when a conversion is needed, 0 when the data already fits and a negative value when
    // it is impossible.
    const int needed = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS,
                                         wav.channels, wav.freq);
    if (needed < 0 || wav.channels < 1) {
        Log::Error("Could not load sound {}: unsupported format", path);
        SDL_FreeWAV(data);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest stage: 1000 bytes with a
    // len_mult of 2 take 2000.
    std::vector<Uint8> buffer(static_cast<size_t>(length) *
                              static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (needed == 1 && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("Could not load sound {}: {}", path, SDL_GetError());
        return nullptr;
    }
    // len_cvt is the size after conversion: 1000 bytes of 8-bit sound become 2000, giving 1000
    // samples. A leftover odd byte is dropped by the division.
    const size_t bytes = needed == 1 ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<int16_t> samples(bytes / sizeof(int16_t));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(int16_t));
    return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), wav.freq,
                                       wav.channels, std::move(samples));
}

}  // namespace Engine
