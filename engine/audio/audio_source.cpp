/*
 * Keeps a source's playing state on its own clock and hands the sound to the current backend,
 * which answers with a voice number. Update advances the clock and passes on volume changes until
 * the clip ends or Stop resets it. A negative voice means no device sound, yet the clock still
 * runs.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/time.h"

namespace Engine {

float AudioSource::EffectiveVolume() const {
    if (mute) return 0;
    const float group = outputAudioMixerGroup ? outputAudioMixerGroup->EffectiveVolume() : 1.0f;
    return std::clamp(volume, 0.0f, 1.0f) * group;
}

void AudioSource::Play() {
    if (playing_) Stop();
    if (!clip || clip->length() <= 0 || pitch <= 0) return;
    playing_ = true;
    position_ = 0;
    voice_ = AudioSystem::CurrentBackend().Play(clip, pitch, loop, EffectiveVolume());
}

void AudioSource::Stop() {
    if (voice_ >= 0) AudioSystem::CurrentBackend().Stop(voice_);
    voice_ = -1;
    playing_ = false;
    position_ = 0;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    if (playing_) Stop();
}

void AudioSource::Update() {
    if (!playing_) return;
    // Sound runs on the real clock: the game's time scale does not slow it.
    position_ += Time::unscaledDeltaTime() * pitch;
    const float length = clip ? clip->length() : 0;
    if (loop && length > 0) {
        // The position is in clip seconds, already scaled by pitch. Wrapping keeps the overshoot:
        // 3.25 in a 3 s clip becomes 0.25.
        position_ = std::fmod(position_, length);
    } else if (position_ >= length) {
        playing_ = false;
        position_ = 0;
        voice_ = -1;
        return;
    }
    if (voice_ >= 0) AudioSystem::CurrentBackend().SetVolume(voice_, EffectiveVolume());
}

}  // namespace Engine
