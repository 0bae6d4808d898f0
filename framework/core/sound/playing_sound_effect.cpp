/*
 * Forwards changes to the handle's source, if it still exists.
 */
#include "framework/core/sound/playing_sound_effect.h"

void PlayingSoundEffect::SetPitch(float pitch) {
    if (source) source->pitch = pitch;
}

void PlayingSoundEffect::SetLoop(bool loop) {
    if (source) source->loop = loop;
}

void PlayingSoundEffect::SetVolumeModifier(float modifier) {
    volumeModifier = modifier;
    // Scales the stored volume, so repeated calls don't compound: 0.4 with modifier 0.5 gives 0.2
    // each time.
    if (source) source->volume = volume * modifier;
}

bool PlayingSoundEffect::IsPlaying() const {
    return source && source->isPlaying();
}
