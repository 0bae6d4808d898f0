/*
 * Plays named effects through a fixed pool of audio sources. Init, run from the loading queue when
 * there is one, creates the sources, starts the sweep and preloads the clips. A play finds its
 * effect in a catalogue, picks a clip, takes a source from the pool and starts it. Sources move
 * between the available and busy lists: TakeSource puts them at the back of the busy list, and the
 * sweep returns those that have finished. The order of the busy list decides which source is taken
 * over when none is available.
 */
#include "framework/core/sound/sfx_manager.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "framework/core/config/data_asset_field.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/preferences/preferences.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/utils/d_random.h"

namespace {

using SourceList = std::vector<Engine::Ref<Engine::AudioSource>>;

}  // namespace

void SfxManager::Start() {
    // The queued call may run after this component is destroyed, so it holds a weak reference and
    // checks it.
    Engine::Ref<SfxManager> self(this);
    auto init = [self] {
        if (self) self->Init();
    };
    if (ResourceManager* loading = ResourceManager::instance.Get())
        loading->AddToLoadingQueue(init, "SfxManager");
    else
        init();  // tools and tests without the start-up sequence
    EventManager::AddListener<Events::Core::Init>(this, [this] { OnInit(); });
}

void SfxManager::Init() {
    // A second run would add another set of sources to the node and start a second sweep.
    if (initialised) return;
    initialised = true;
    Engine::Node* holder = node()->Find(SOURCE_NODE_NAME);
    if (!holder)
        holder = Engine::World::Current().CreateNode(std::string(SOURCE_NODE_NAME), node());
    const auto group = coreConfig ? coreConfig->audioMixerGroup : nullptr;
    if (!group) Engine::Log::Warning("SfxManager has no mixer group; effects play unrouted");
    for (auto& source : sources) {
        auto* s = holder->AddComponent<Engine::AudioSource>();
        s->outputAudioMixerGroup = group;
        source = s;
    }
    availableSources.assign(sources.begin(), sources.end());
    busySources.clear();
    StartRoutine(SweepBusySources());
    if (defaultSfxConfig) AddConfig(defaultSfxConfig);
    // Covers the catalogues registered so far; one added later through AddConfig is not preloaded
    // here.
    Engine::AudioBackend& backend = Engine::AudioSystem::CurrentBackend();
    for (const auto& config : sfxConfigs)
        for (const SoundEffect& effect : config->soundEffects)
            for (const SoundEffect::Clip& clip : effect.clips) backend.Preload(clip.audioClip);
}

// Returns the whole pool to available and silences it on each Core::Init event. If that comes
// before Init, the list holds only null references, which TakeSource drops and Init later
// replaces.
void SfxManager::OnInit() {
    availableSources.assign(sources.begin(), sources.end());
    busySources.clear();
    for (const auto& source : sources)
        if (source && source->isPlaying()) source->Stop();
}

void SfxManager::Update() {
    const auto group = coreConfig ? coreConfig->audioMixerGroup : nullptr;
    const auto mixer = group ? group->audioMixer() : nullptr;
    float current = 0;
    // The value read is not used; the call only tells whether the mixer has this parameter.
    if (!mixer || !mixer->GetFloat(VOLUME_PARAMETER, current)) return;
    // Written every frame, so a change of the preference also reaches effects that are already
    // playing.
    mixer->SetFloat(VOLUME_PARAMETER, IsSoundOn() ? SOUND_ON_DB : SOUND_OFF_DB);
}

Engine::Routine SfxManager::SweepBusySources() {
    for (;;) {
        co_await Engine::Seconds(BUSY_SOURCES_UPDATE_INTERVAL);
        // The partition must be stable to keep the busy list oldest first, as TakeSource expects.
        // With A playing, B finished and C playing, the list becomes A, C and B goes back to
        // available.
        auto freed = std::stable_partition(busySources.begin(), busySources.end(),
                                           [](const auto& s) { return s && s->isPlaying(); });
        for (auto it = freed; it != busySources.end(); ++it)
            if (*it) availableSources.push_back(*it);
        busySources.erase(freed, busySources.end());
    }
}

void SfxManager::AddConfig(std::shared_ptr<const SfxConfig> config) {
    if (config) sfxConfigs.push_back(std::move(config));
}

std::optional<PlayingSoundEffect> SfxManager::Play(std::string_view id) {
    for (const auto& config : sfxConfigs) {
        // Several catalogues may be named "default": if one lacks the id, the search goes on to
        // the next. The overload below stops at the first catalogue with the given name.
        if (config->id != SfxConfig::DEFAULT_ID) continue;
        if (const SoundEffect* effect = config->Get(id)) return PlayEffect(*effect);
    }
    return std::nullopt;
}

std::optional<PlayingSoundEffect> SfxManager::Play(std::string_view config, std::string_view id) {
    auto found = std::find_if(sfxConfigs.begin(), sfxConfigs.end(),
                              [&](const auto& c) { return c->id == config; });
    if (found == sfxConfigs.end()) return std::nullopt;
    const SoundEffect* effect = (*found)->Get(id);
    if (!effect) return std::nullopt;
    return PlayEffect(*effect);
}

void SfxManager::Stop(const PlayingSoundEffect& soundEffect) {
    if (soundEffect.source && soundEffect.source->isPlaying()) soundEffect.source->Stop();
}

std::optional<PlayingSoundEffect> SfxManager::PlayEffect(const SoundEffect& effect) {
    if (effect.clips.empty()) return std::nullopt;
    const SoundEffect::Clip& clip = effect.clips[static_cast<size_t>(
        Utils::DRandom::Index(static_cast<int32_t>(effect.clips.size())))];
    Engine::AudioSource* source = TakeSource();
    if (!source) return std::nullopt;  // before start-up made the sources, or they were destroyed
    // The two volumes multiply, and StartSource then applies the master factor: effect 0.8 and
    // clip 0.5 give 0.4, which plays at 0.2.
    return StartSource(effect.id, *source, clip.audioClip, effect.volume * clip.volume);
}

Engine::AudioSource* SfxManager::TakeSource() {
    // Destroyed sources are removed first, because the search below dereferences each entry it
    // visits.
    std::erase_if(availableSources, [](const auto& s) { return !s; });
    std::erase_if(busySources, [](const auto& s) { return !s; });
    SourceList* from = &availableSources;
    auto taken = availableSources.begin();
    if (availableSources.empty()) {
        from = &busySources;
        // Takes the oldest source that is not playing a loop: if the first two busy ones are
        // looping, the third is taken. When all of them loop, the oldest loop is cut off instead.
        // Null is returned only when both lists are empty.
        taken = std::find_if(busySources.begin(), busySources.end(),
                             [](const auto& s) { return !(s->isPlaying() && s->loop); });
        if (taken == busySources.end()) taken = busySources.begin();
        if (taken == busySources.end()) return nullptr;
    }
    // Copied out before the erase, which invalidates the iterator. Adding it at the back marks it
    // as the newest hand-out.
    Engine::Ref<Engine::AudioSource> source = *taken;
    from->erase(taken);
    busySources.push_back(source);
    return source.Get();
}

PlayingSoundEffect SfxManager::StartSource(std::string_view id, Engine::AudioSource& source,
                                           const std::shared_ptr<Engine::AudioClip>& clip,
                                           float volume) {
    // With sound off the handle stores volume 0 as well, so SetVolumeModifier cannot make this
    // play audible later.
    const float master = IsSoundOn() ? VOLUME_MULTIPLIER : 0.0f;
    PlayingSoundEffect handle{std::string(id), clip, &source, master * volume};
    if (source.isPlaying()) source.Stop();
    // A reused source still carries the pitch and loop set through an earlier handle, so both are
    // reset before playing.
    source.pitch = 1;
    source.loop = false;
    source.volume = master * volume;
    source.clip = clip;
    source.Play();
    return handle;
}

bool SfxManager::IsSoundOn() {
    // Without the player's settings (tools, some tests) sound is on, as it is for a new player.
    const Preferences* preferences = Preferences::instance.Get();
    return !preferences || preferences->IsSoundOn();
}

void RegisterSfxManagerTypes() {
    Engine::Reflect::Component<SfxManager>("SfxManager")
        .Field("coreConfig", &SfxManager::coreConfig, ReadDataAsset<SfxManagerConfig>)
        .Field("defaultSfxConfig", &SfxManager::defaultSfxConfig, ReadDataAsset<SfxConfig>);
}
