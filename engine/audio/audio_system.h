#pragma once
// The audio backend of the running game. Without one (unit tests) sources use a silent null
// backend and behave the same.
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"

namespace Engine {

class AudioSystem final : public System {
  public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The window's choice: SDL_mixer when a device opens, otherwise (logged once) the null backend.
    static std::unique_ptr<AudioBackend> OpenDeviceOrNull();

    static AudioSystem* Current();
    // The current system's backend, or a shared null backend.
    static AudioBackend& CurrentBackend();
    AudioBackend& backend() { return *backend_; }

    void LateUpdate() override { backend_->Update(); }

  private:
    std::unique_ptr<AudioBackend> backend_;
    AudioSystem* previous_ = nullptr;
};

}  // namespace Engine
