#pragma once
// Particles emitted from a node: continuous rate and timed bursts, lifetime, speed, size and
// colour, gravity and attracting force fields. The simulation runs in Update in every mode, so
// headless runs see the same particles the window draws.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/particle_system_force_field.h"

namespace Engine {

struct Particle {
    Vector3 position{0, 0, 0};  // in the system's simulation space
    Vector3 velocity{0, 0, 0};
    Color startColor = Color::White();
    float startSize = 1;
    float startLifetime = 1;
    float remainingLifetime = 1;  // set to 0 to remove the particle on the next update
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Point, Sphere, Cone };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem final : public Component {
  public:
    // Main.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;  // play whenever the node becomes active
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();
    bool colorOverLifetime = false;  // fade from startColor to endColor
    Color endColor{1, 1, 1, 0};
    float gravityModifier = 0;  // times 9.81 down
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    uint32_t randomSeed = 1;

    // Emission.
    float rateOverTime = 10;  // particles per second while playing
    std::vector<ParticleBurst> bursts;

    // Shape: where particles start and which way they fly (the node's +Z for a cone).
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;  // cone half-angle, degrees

    // Pulled towards these each update.
    std::vector<Ref<ParticleSystemForceField>> externalForces;
    float externalForcesMultiplier = 1;

    // Drawn with this material's colour and texture (a soft dot without one).
    std::shared_ptr<Material> material;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits count particles now, playing or not.
    void Emit(int count);
    // Takes room for as many particles as can live at once. Done whenever the system comes into
    // the scene; a pooled effect that first shows mid-race takes it when it is built instead.
    void ReserveRoom();

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return cycleTime_; }

    // Copies up to maxCount live particles into out; returns how many.
    int GetParticles(std::vector<Particle>& out, int maxCount = 1 << 30) const;
    // Replaces the first count live particles; those given with lifetime 0 are removed.
    void SetParticles(const std::vector<Particle>& particles, int count);
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's colour at its current age.
    Color CurrentColor(const Particle& p) const;
    // From simulation space to the world.
    Matrix4x4 simulationToWorld() const;

    void OnEnable() override;
    void Update() override;

  private:
    void Simulate(float dt);
    void EmitOne();
    // f(ParticleSystem*) for this system, and with withChildren those below it.
    template <class F>
    void ForFamily(bool withChildren, F&& f);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitAccumulator_ = 0;
    std::vector<bool> burstDone_;
    // The force fields' pulls in simulation space, worked out each update; kept for the room.
    struct Pull {
        Vector3 centre;
        float strength, range;
    };
    std::vector<Pull> pulls_;
    std::mt19937 random_{1};
    bool seeded_ = false;
};

}  // namespace Engine
