#pragma once
// Plays every short sound of the game by name from the registered effect catalogues, through a
// fixed pool of eight sources: no source is created after start-up, and when all eight are busy
// the oldest one not playing a loop is taken over. The "sound" preference silences effects at
// two levels: the volume a play starts at and the mixer's "SfxVolume".
//
//   if (auto click = AudioManager::Sfx()->Play("click")) click->SetPitch(1.1f);
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "framework/core/sound/playing_sound_effect.h"
#include "framework/core/sound/sfx_config.h"

class SfxManager final : public Engine::Component {
  public:
    static constexpr float VOLUME_MULTIPLIER = 0.5f;
    static constexpr float BUSY_SOURCES_UPDATE_INTERVAL = 0.1f;
    static constexpr int32_t SOURCE_COUNT = 8;
    static constexpr std::string_view SOURCE_NODE_NAME = "SFXSource";
    static constexpr std::string_view VOLUME_PARAMETER = "SfxVolume";
    static constexpr float SOUND_ON_DB = 0;
    static constexpr float SOUND_OFF_DB = -80;

    std::shared_ptr<const SfxManagerConfig> coreConfig;
    std::shared_ptr<const SfxConfig> defaultSfxConfig;
    std::vector<std::shared_ptr<const SfxConfig>> sfxConfigs;

    // Plays id from the catalogues named "default".
    std::optional<PlayingSoundEffect> Play(std::string_view id);
    // Plays id from the first catalogue named config.
    std::optional<PlayingSoundEffect> Play(std::string_view config, std::string_view id);
    void Stop(const PlayingSoundEffect& soundEffect);
    void AddConfig(std::shared_ptr<const SfxConfig> config);

    const std::array<Engine::Ref<Engine::AudioSource>, SOURCE_COUNT>& Sources() const {
        return sources;
    }
    const std::vector<Engine::Ref<Engine::AudioSource>>& AvailableSources() const {
        return availableSources;
    }
    const std::vector<Engine::Ref<Engine::AudioSource>>& BusySources() const { return busySources; }

    void Start() override;
    void Update() override;

  private:
    void Init();
    void OnInit();
    Engine::Routine SweepBusySources();
    std::optional<PlayingSoundEffect> PlayEffect(const SoundEffect& effect);
    Engine::AudioSource* TakeSource();
    PlayingSoundEffect StartSource(std::string_view id, Engine::AudioSource& source,
                                   const std::shared_ptr<Engine::AudioClip>& clip, float volume);
    static bool IsSoundOn();

    bool initialised = false;
    std::array<Engine::Ref<Engine::AudioSource>, SOURCE_COUNT> sources;
    std::vector<Engine::Ref<Engine::AudioSource>> availableSources;
    std::vector<Engine::Ref<Engine::AudioSource>> busySources;  // oldest hand-out first
};
