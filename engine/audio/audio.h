#pragma once
// Audio's public face: clips from WAV files, sources, mixer groups with decibel volumes, and the
// SDL_mixer and null backends.
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
