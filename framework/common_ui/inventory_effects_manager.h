#pragma once
// Makes rewards visible: bursts gem particles at a point of the UI and pulls them into the gem
// counter, where each one is absorbed (it vanishes and GemParticleAbsorbed is raised). Particle
// systems and their force fields come in pairs from a pool that only grows when every pair is
// busy; a watch per particle system absorbs what reaches the target.
//
// Expected children: "GemParticleSystems" (first child: the template particle system),
// "GemForceFields" (first child: the template force field; the node's own position is the
// absorption target), "KeyParticles" and "KeyForceField" (the key absorption target).
//
//   InventoryEffectsManager::instance->AddGems(rewardButton->position(), 30);
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/particle_system.h"
#include "framework/core/singleton/singleton.h"

class InventoryEffectsManager final : public Engine::Component {
  public:
    static constexpr int GEM_PARTICLE_SYSTEMS_POOL_SIZE = 3;
    static constexpr int GEM_PARTICLES_PER_STEP = 2;
    static constexpr float GEM_EMISSION_STEP = 0.03f;
    static constexpr float GEM_PULL_DELAY = 0.5f;
    static constexpr float GEM_PULL_DURATION = 2.0f;
    static constexpr int MAX_GEM_PARTICLES = 300;
    static constexpr int MAX_KEY_PARTICLES = 10;
    // Closer than this to the target, or this close below it or anywhere above, is absorbed.
    static constexpr float ABSORB_DISTANCE = 1.0f;

    using GemEffect = std::pair<Engine::Ref<Engine::ParticleSystem>,
                                Engine::Ref<Engine::ParticleSystemForceField>>;

    static inline Singleton::Instance<InventoryEffectsManager> instance;

    Engine::Ref<Engine::Node> gemParticleSystemsParent;
    Engine::Ref<Engine::Node> gemForceFieldsParent;
    Engine::Ref<Engine::Node> gemParticleSystemTemplate;
    Engine::Ref<Engine::Node> gemParticleSystemForceFieldTemplate;
    std::vector<Engine::Ref<Engine::ParticleSystem>> gemParticleSystems;
    std::vector<Engine::Ref<Engine::ParticleSystemForceField>> gemForceFields;
    std::deque<GemEffect> availableGemEffects;  // idle pairs, oldest first
    Engine::Ref<Engine::ParticleSystem> keyEffect;
    Engine::Ref<Engine::ParticleSystemForceField> keyForceField;

    // Bursts particleCount gems at a point in the UI's world space and flies them to the counter.
    void AddGems(const Engine::Vector3& position, int32_t particleCount);
    // Removes every live gem and key particle.
    void Clear();

    void Awake() override;
    void Start() override;

  private:
    bool BuildPool();
    GemEffect TakeGemEffect();
    GemEffect CreateGemEffect();
    Engine::Routine Emit(GemEffect effect, Engine::Vector3 position, int32_t particleCount);
    Engine::Routine Pull(GemEffect effect);
    Engine::Routine WatchAbsorption(Engine::Ref<Engine::ParticleSystem> system,
                                    Engine::Ref<Engine::Node> target, int maxParticles,
                                    bool raiseEvents);
    static bool IsAbsorbed(const Engine::Vector3& particle, const Engine::Vector3& target);
    static void SetPairActive(const GemEffect& effect, bool active);
};
