#pragma once
// The progression managers plus what the inventory counters play through (the sound manager
// with a "gem-pickup" effect, the vibration manager on a fake motor), a canvas holding the gem
// counter, and the collect effects on a plain node: gem particle systems at the origin, their
// absorption target straight above.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "framework/common_ui/gem_group.h"
#include "framework/common_ui/inventory_effects_manager.h"
#include "framework/core/events/ui_events.h"
#include "framework/core/haptics/vibration_manager.h"
#include "framework/core/preferences/preferences.h"
#include "framework/core/sound/audio_manager.h"
#include "framework/core/sound/sfx_manager.h"
#include "tests/framework/progression/progression_fixture.h"

namespace InventoryTest {

class Fixture : public ProgressionTest::Fixture {
  protected:
    static constexpr float TARGET_HEIGHT = 100;

    void SetUp() override {
        Engine::Platform::SetHaptics(&motor);
        Engine::Screen::SetSize(1080, 1920);
        Launch();
        ASSERT_TRUE(VibrationManager::AndroidAmplitudeSupported());
        BuildGemGroup();
        BuildEffects();
        tw.Step();
        gemGroup->Init();
    }
    void TearDown() override {
        Engine::Platform::SetHaptics(nullptr);
        Engine::Screen::SetSize(576, 1024);
    }

    // The sound and vibration managers take their start-up work from the loading queue.
    void BeforeLoad() override {
        managers->AddComponent<Preferences>();
        BuildSound();
        managers->AddComponent<VibrationManager>();
    }

    void BuildSound() {
        auto core = std::make_shared<SfxManagerConfig>();
        core->audioMixerGroup = mixer->AddGroup("SFX", "SfxVolume");
        auto catalogue = std::make_shared<SfxConfig>();
        catalogue->id = "default";
        // Long enough to keep its source busy for the length of a test.
        const auto clip =
            std::make_shared<Engine::AudioClip>("gem", 100, 1, std::vector<int16_t>(3000, 0));
        catalogue->soundEffects = {SoundEffect{"gem-pickup", 1, {{clip}}}};
        Engine::Node* audio = tw.world().CreateNode("Audio");
        tw.world().CreateNode("SFXSource", audio);
        sfx = audio->AddComponent<SfxManager>();
        sfx->coreConfig = core;
        sfx->defaultSfxConfig = catalogue;
        audio->AddComponent<AudioManager>();
    }

    void BuildGemGroup() {
        Engine::Node* canvas = tw.world().CreateNode("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        Engine::Node* gems = tw.world().CreateNode("Gems", canvas);
        gems->AddComponent<Engine::RectTransform>();
        gemText = tw.world().CreateNode("Text", gems)->AddComponent<Engine::Text>();
        gemText->node()->AddComponent<Engine::RectTransform>();
        gemIcon = tw.world().CreateNode("Icon", gems);
        gemIcon->AddComponent<Engine::RectTransform>();
        gemGroup = gems->AddComponent<GemGroup>();
    }

    void BuildEffects() {
        Engine::Node* root = tw.world().CreateNode("InventoryEffects");
        Engine::Node* systems = tw.world().CreateNode("GemParticleSystems", root);
        auto* system = tw.world()
                           .CreateNode("GemParticleSystem", systems)
                           ->AddComponent<Engine::ParticleSystem>();
        system->playOnAwake = false;
        system->rateOverTime = 0;
        system->startSpeed = 0;
        system->startLifetime = 5;
        system->shape = Engine::ParticleShape::Point;
        system->simulationSpace = Engine::ParticleSimulationSpace::World;
        Engine::Node* fields = tw.world().CreateNode("GemForceFields", root);
        fields->SetPosition({0, TARGET_HEIGHT, 0});
        tw.world()
            .CreateNode("GemForceField", fields)
            ->AddComponent<Engine::ParticleSystemForceField>()
            ->gravity = 4000;
        auto* keys =
            tw.world().CreateNode("KeyParticles", root)->AddComponent<Engine::ParticleSystem>();
        keys->playOnAwake = false;
        keys->rateOverTime = 0;
        tw.world()
            .CreateNode("KeyForceField", root)
            ->AddComponent<Engine::ParticleSystemForceField>();
        effects = root->AddComponent<InventoryEffectsManager>();
    }

    // Gems arrive the way a reward pays them: the balance first, the particles after.
    void AddGems(int32_t count) { EventManager::Call(Events::Progression::AddGems(count)); }
    void SpendGems(int32_t count) { EventManager::Call(Events::Progression::SpendGems(count)); }
    void Absorb() { EventManager::Call<Events::UI::GemParticleAbsorbed>(); }
    std::string Shown() const { return gemText->text; }
    // Pitches of the notes played, oldest first (each note holds a source for the whole test).
    std::vector<float> NotePitches() const {
        std::vector<float> out;
        for (const auto& source : sfx->BusySources()) out.push_back(source->pitch);
        return out;
    }
    size_t SelectionTicks() const { return motor.calls().size(); }

    Engine::FakeHaptics motor;
    std::shared_ptr<Engine::AudioMixer> mixer = std::make_shared<Engine::AudioMixer>();
    SfxManager* sfx = nullptr;
    GemGroup* gemGroup = nullptr;
    Engine::Text* gemText = nullptr;
    Engine::Node* gemIcon = nullptr;
    InventoryEffectsManager* effects = nullptr;
};

}  // namespace InventoryTest
