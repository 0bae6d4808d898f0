/*
 * Plays the particles that fly to the gem and key counters. An AddGemParticlesWorld event takes a
 * pair of particle system and force field from a queue; Emit releases the gems in steps while Pull
 * waits for them to be gone and puts the pair back. A separate WatchAbsorption routine per system
 * removes particles that have arrived and, for gems, raises the event that GemGroup answers. The
 * pool has to be built in Start before gems can be shown.
 */
#include "framework/common_ui/inventory_effects_manager.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/ui_events.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/ui/ui.h"

void InventoryEffectsManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void InventoryEffectsManager::Start() {
    EventManager::AddListener<Events::Core::End>(this, [this] { Clear(); });
    EventManager::AddListener<Events::UI::AddGemParticlesWorld>(
        this, [this](const Events::UI::AddGemParticlesWorld& e) {
            AddGems(e.position, e.particleCount);
        });
    // The listeners above stay registered when the pool fails, and AddGems checks for the
    // templates itself. The key watch below is then not started either.
    if (!BuildPool()) return;

    Engine::Node* keyParticles = node()->Find("KeyParticles");
    Engine::Node* keyField = node()->Find("KeyForceField");
    keyEffect = keyParticles ? keyParticles->GetComponent<Engine::ParticleSystem>() : nullptr;
    keyForceField = keyField ? keyField->GetComponent<Engine::ParticleSystemForceField>() : nullptr;
    if (!keyEffect || !keyForceField) {
        Engine::Log::Warning("InventoryEffectsManager: no key particles or key force field");
        return;
    }
    // The false keeps arriving keys from raising GemParticleAbsorbed, which would make the gem
    // counter react to them.
    StartRoutine(
        WatchAbsorption(keyEffect, Engine::Ref<Engine::Node>(keyField), MAX_KEY_PARTICLES, false));
}

bool InventoryEffectsManager::BuildPool() {
    gemParticleSystemsParent = node()->Find("GemParticleSystems");
    gemForceFieldsParent = node()->Find("GemForceFields");
    if (!gemParticleSystemsParent || !gemForceFieldsParent ||
        gemParticleSystemsParent->childCount() == 0 || gemForceFieldsParent->childCount() == 0) {
        Engine::Log::Error(
            "InventoryEffectsManager: the gem particle system or force field template is missing");
        return false;
    }
    gemParticleSystemTemplate = gemParticleSystemsParent->GetChild(0);
    gemParticleSystemForceFieldTemplate = gemForceFieldsParent->GetChild(0);
    auto* system = gemParticleSystemTemplate->GetComponent<Engine::ParticleSystem>();
    auto* field =
        gemParticleSystemForceFieldTemplate->GetComponent<Engine::ParticleSystemForceField>();
    if (!system || !field) {
        Engine::Log::Error(
            "InventoryEffectsManager: the gem templates lack their particle system or force field");
        return false;
    }
    gemParticleSystems.emplace_back(system);
    gemForceFields.emplace_back(field);
    // The templates themselves form the first pair, so copying starts at 1.
    for (int i = 1; i < GEM_PARTICLE_SYSTEMS_POOL_SIZE; ++i) {
        Engine::Node* systemCopy =
            Engine::Instantiate(gemParticleSystemTemplate.Get(), gemParticleSystemsParent.Get());
        Engine::Node* fieldCopy = Engine::Instantiate(gemParticleSystemForceFieldTemplate.Get(),
                                                      gemForceFieldsParent.Get());
        gemParticleSystems.emplace_back(systemCopy->GetComponent<Engine::ParticleSystem>());
        gemForceFields.emplace_back(fieldCopy->GetComponent<Engine::ParticleSystemForceField>());
    }
    for (size_t i = 0; i < gemParticleSystems.size(); ++i) {
        // The two lists match by index, and CreateGemEffect appends to both to keep it so. Each
        // system gets only its own field as an external force, so one pair's field does not pull
        // another pair's gems.
        const GemEffect effect{gemParticleSystems[i], gemForceFields[i]};
        effect.first->externalForces = {effect.second};
        availableGemEffects.push_back(effect);
        SetPairActive(effect, false);
        StartRoutine(WatchAbsorption(effect.first, gemForceFieldsParent, MAX_GEM_PARTICLES, true));
    }
    return true;
}

void InventoryEffectsManager::AddGems(const Engine::Vector3& position, int32_t particleCount) {
    if (!gemParticleSystemTemplate || !gemParticleSystemForceFieldTemplate) {
        Engine::Log::Warning("InventoryEffectsManager: no gem effect to show {} gems",
                             particleCount);
        return;
    }
    const GemEffect effect = TakeGemEffect();
    if (!effect.first || !effect.second) return;
    StartRoutine(Emit(effect, position, particleCount));
    StartRoutine(Pull(effect));
}

InventoryEffectsManager::GemEffect InventoryEffectsManager::TakeGemEffect() {
    // A pair whose objects were destroyed behind our back is dropped, not handed out.
    while (!availableGemEffects.empty()) {
        GemEffect effect = availableGemEffects.front();
        availableGemEffects.pop_front();
        if (!effect.first || !effect.second) continue;
        SetPairActive(effect, true);
        return effect;
    }
    // With no idle pair left the pool grows; the new pair joins the queue once its Pull ends.
    return CreateGemEffect();
}

InventoryEffectsManager::GemEffect InventoryEffectsManager::CreateGemEffect() {
    Engine::Node* systemCopy =
        Engine::Instantiate(gemParticleSystemTemplate.Get(), gemParticleSystemsParent.Get());
    Engine::Node* fieldCopy =
        Engine::Instantiate(gemParticleSystemForceFieldTemplate.Get(), gemForceFieldsParent.Get());
    const GemEffect effect{
        systemCopy ? systemCopy->GetComponent<Engine::ParticleSystem>() : nullptr,
        fieldCopy ? fieldCopy->GetComponent<Engine::ParticleSystemForceField>() : nullptr};
    if (!effect.first || !effect.second) return {};
    effect.first->externalForces = {effect.second};
    gemParticleSystems.push_back(effect.first);
    gemForceFields.push_back(effect.second);
    SetPairActive(effect, true);
    StartRoutine(WatchAbsorption(effect.first, gemForceFieldsParent, MAX_GEM_PARTICLES, true));
    return effect;
}

// The parameters are copies because the routine outlives the call that started it, and a reference
// to the event's position could dangle after the first wait. The last step emits only the
// remainder: if a step were 4, a request for 10 would give 4, 4 and 2. A count of zero or less
// emits nothing.
Engine::Routine InventoryEffectsManager::Emit(GemEffect effect, Engine::Vector3 position,
                                              int32_t particleCount) {
    for (int32_t left = particleCount; left > 0; left -= GEM_PARTICLES_PER_STEP) {
        Engine::ParticleSystem* system = effect.first.Get();
        if (!system) co_return;
        Engine::Node* systemNode = system->node();
        // Only x and y come from the request; the system keeps its own depth.
        systemNode->SetPosition({position.x, position.y, systemNode->position().z});
        system->Emit(std::min(GEM_PARTICLES_PER_STEP, left));
        co_await Engine::RealSeconds(GEM_EMISSION_STEP);
    }
}

// Lends the pair out for one burst. It returns to the queue only after both waits are over and no
// particle is left, since switching it off earlier would cut the flight short. If either half has
// been destroyed by then, the pair is left out of the queue.
Engine::Routine InventoryEffectsManager::Pull(GemEffect effect) {
    if (effect.second) effect.second->node()->SetActive(true);
    co_await Engine::RealSeconds(GEM_PULL_DELAY);
    co_await Engine::RealSeconds(GEM_PULL_DURATION);
    while (effect.first && effect.first->particleCount() > 0) co_await Engine::NextFrame();
    if (!effect.first || !effect.second) co_return;
    availableGemEffects.push_back(effect);
    SetPairActive(effect, false);
}

// Runs for as long as the system and the target exist, and idles while the system is inactive, so
// a pooled pair needs no new watch each time it is taken. For gems the target is the parent of all
// force fields, not the pair's own field.
Engine::Routine InventoryEffectsManager::WatchAbsorption(Engine::Ref<Engine::ParticleSystem> system,
                                                         Engine::Ref<Engine::Node> target,
                                                         int maxParticles, bool raiseEvents) {
    std::vector<Engine::Particle> particles;  // one buffer for the life of the watch
    particles.reserve(static_cast<size_t>(maxParticles));
    while (system && target) {
        if (Ui::IsActive(system->node())) {
            const int count = system->GetParticles(particles, maxParticles);
            const Engine::Matrix4x4 toWorld = system->simulationToWorld();
            const Engine::Vector3 goal = target->position();
            int absorbed = 0;
            for (int i = 0; i < count; ++i) {
                Engine::Particle& p = particles[static_cast<size_t>(i)];
                // Particle positions are in the system's simulation space, so they are brought
                // into world space before being compared with the target.
                if (!IsAbsorbed(Engine::Vector3(toWorld * Engine::Vector4(p.position, 1)), goal))
                    continue;
                p.remainingLifetime = 0;
                ++absorbed;
            }
            if (absorbed > 0) {
                // The loop changed only the buffer; writing it back is what ends the absorbed
                // particles. The events follow, one per particle, so three arrivals in a frame
                // raise three.
                system->SetParticles(particles, count);
                if (raiseEvents)
                    for (int i = 0; i < absorbed; ++i)
                        EventManager::Call<Events::UI::GemParticleAbsorbed>();
            }
        }
        co_await Engine::NextFrame();
    }
}

bool InventoryEffectsManager::IsAbsorbed(const Engine::Vector3& particle,
                                         const Engine::Vector3& target) {
    // Depth is ignored. A particle also counts as absorbed once it is no more than ABSORB_DISTANCE
    // below the target, however far to the side, and so does one that has risen above it.
    const Engine::Vector2 offset(target.x - particle.x, target.y - particle.y);
    return glm::length(offset) <= ABSORB_DISTANCE || target.y - particle.y <= ABSORB_DISTANCE;
}

// Removes the live particles but leaves the routines running, so a waiting Pull finds the system
// empty and returns its pair as usual.
void InventoryEffectsManager::Clear() {
    for (auto& system : gemParticleSystems)
        if (system) system->Clear(false);
    if (keyEffect) keyEffect->Clear(false);
}

void InventoryEffectsManager::SetPairActive(const GemEffect& effect, bool active) {
    if (effect.first) effect.first->node()->SetActive(active);
    if (effect.second) effect.second->node()->SetActive(active);
}

void RegisterInventoryEffectsManagerTypes() {
    Engine::Reflect::Component<InventoryEffectsManager>("InventoryEffectsManager");
}
