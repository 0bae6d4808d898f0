/*
 * Tracks the audio system in charge through one global pointer: constructing a system takes over
 * from the previous one, and destroying it hands the place back.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/sdl_audio_backend.h"

namespace Engine {

namespace {
AudioSystem* g_current = nullptr;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), previous_(g_current) {
    g_current = this;
}

AudioSystem::~AudioSystem() {
    if (g_current == this) g_current = previous_;
}

std::unique_ptr<AudioBackend> AudioSystem::OpenDeviceOrNull() {
    if (auto sdl = SdlAudioBackend::Open()) return sdl;
    return std::make_unique<NullAudioBackend>();
}

AudioSystem* AudioSystem::Current() {
    return g_current;
}

AudioBackend& AudioSystem::CurrentBackend() {
    // Built on first use, so callers get a usable reference even with no system.
    static NullAudioBackend silent;
    return g_current ? g_current->backend() : silent;
}

}  // namespace Engine
