/*
 * Simulates particles on the CPU: a step emits by rate and by bursts, then applies gravity and
 * force fields, moves the particles and removes the dead. Play restarts the cycle that Simulate
 * advances. playing_ and emitting_ are separate so that a finished one-shot keeps playing until
 * its last particle is gone. Particles are stored in simulation space, and simulationToWorld gives
 * the matrix that leads out of it.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/time.h"

namespace Engine {

namespace {
constexpr float kGravity = 9.81f;

float Uniform(std::mt19937& r, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(r);
}

Vector3 RandomUnit(std::mt19937& r) {
    // An even z with an even angle covers the sphere uniformly; two even angles would crowd the
    // poles.
    const float z = Uniform(r, -1, 1), a = Uniform(r, 0, 2 * Mathf::PI);
    const float s = std::sqrt(std::max(0.0f, 1 - z * z));
    return {s * std::cos(a), s * std::sin(a), z};
}
}  // namespace

template <class F>
void ParticleSystem::ForFamily(bool withChildren, F&& f) {
    if (withChildren)
        node()->ForEachComponentInChildren<ParticleSystem>(f, true);
    else
        f(this);
}

void ParticleSystem::Play(bool withChildren) {
    ForFamily(withChildren, [](ParticleSystem* p) {
        // Repeated calls don't restart a system that is still emitting, but one that is only
        // waiting for its last particles starts a new cycle.
        if (p->playing_ && p->emitting_) return;
        p->playing_ = true;
        p->emitting_ = true;
        p->cycleTime_ = 0;
        p->emitAccumulator_ = 0;
        p->burstDone_.assign(p->bursts.size(), false);
        p->ReserveRoom();
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForFamily(withChildren, [behavior](ParticleSystem* p) {
        // Particles already out still move and age in Simulate unless they are cleared below.
        p->playing_ = false;
        p->emitting_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) p->particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForFamily(withChildren, [](ParticleSystem* p) { p->particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

// Taken before the first emission, so emitting never grows the list mid-race.
void ParticleSystem::ReserveRoom() {
    // Rate times lifetime is the steady population: 20 a second living 1.5 s keeps 30 alive. A
    // burst of 10 makes 40, reserved as 41 unless maxParticles is lower.
    size_t alive = static_cast<size_t>(
        std::ceil(std::max(0.0f, rateOverTime) * std::max(0.0f, startLifetime)));
    for (const ParticleBurst& b : bursts) alive += static_cast<size_t>(std::max(0, b.count));
    particles_.reserve(std::min(alive + 1, static_cast<size_t>(std::max(0, maxParticles))));
    burstDone_.reserve(bursts.size());
    pulls_.reserve(externalForces.size());
}

void ParticleSystem::OnEnable() {
    ReserveRoom();
    if (playOnAwake) Play(false);
}

Matrix4x4 ParticleSystem::simulationToWorld() const {
    if (simulationSpace == ParticleSimulationSpace::World) return Matrix4x4(1.0f);
    return node()->localToWorldMatrix();
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (!colorOverLifetime || p.startLifetime <= 0) return p.startColor;
    // Runs from 0 at birth to 1 at death: 0.5 s left of 2 s gives 0.75.
    const float age = 1 - p.remainingLifetime / p.startLifetime;
    return Color::Lerp(p.startColor, p.startColor * endColor, age);
}

void ParticleSystem::EmitOne() {
    // At the cap, emissions are dropped, not postponed.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // Seeding waits for the first emission, so a randomSeed set before it still counts.
    if (!seeded_) {
        random_.seed(randomSeed);
        seeded_ = true;
    }
    Vector3 pos{0, 0, 0}, dir{0, 0, 1};
    switch (shape) {
        case ParticleShape::Point:
            dir = RandomUnit(random_);
            break;
        case ParticleShape::Sphere:
            dir = RandomUnit(random_);
            // The cube root fills the volume evenly: half the radius encloses an eighth of the
            // volume, so a draw of 0.125 lands at half the radius.
            pos = dir * shapeRadius * std::cbrt(Uniform(random_, 0, 1));
            break;
        case ParticleShape::Cone: {
            const float a = Uniform(random_, 0, 2 * Mathf::PI);
            // The square root does the same for a disc's area: a draw of 0.25 lands at half the
            // radius.
            const float r = std::sqrt(Uniform(random_, 0, 1));
            const Vector2 disc{r * std::cos(a), r * std::sin(a)};
            pos = Vector3(disc * shapeRadius, 0);
            // Clamped short of 90 degrees, where the tangent blows up. The same disc point sets
            // place and tilt, so a rim particle leaves at the full angle and a central one
            // straight along +Z.
            const float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
            dir = glm::normalize(Vector3(disc * spread, 1));
            break;
        }
    }
    Particle p;
    p.position = pos;
    p.velocity = dir * startSpeed;
    // World-space particles take the node's pose once, here, and don't follow it afterwards; local
    // ones stay relative to the node.
    if (simulationSpace == ParticleSimulationSpace::World) {
        p.position = node()->TransformPoint(pos);
        p.velocity = node()->TransformDirection(p.velocity);
    }
    p.startColor = startColor;
    p.startSize = startSize;
    p.startLifetime = p.remainingLifetime = startLifetime;
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Emission first, so a burst at time 0 is out on the first frame.
    if (playing_ && emitting_) {
        const float before = cycleTime_;
        cycleTime_ += dt;
        emitAccumulator_ += rateOverTime * dt;
        // Whole particles go out and the fraction carries over: 25 a second over 0.1 s gives 2.5,
        // so 2 now and 0.5 kept.
        const int due = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= static_cast<float>(due);
        Emit(due);
        // A burst fires in the step whose half-open span holds its time: with steps of 0.1 s, one
        // at 0.25 goes out in the third. Bursts added while running have no flag yet and wait
        // until a loop or Play sizes the flags again.
        for (size_t i = 0; i < bursts.size() && i < burstDone_.size(); ++i)
            if (!burstDone_[i] && bursts[i].time >= before && bursts[i].time < cycleTime_) {
                burstDone_[i] = true;
                Emit(bursts[i].count);
            }
        if (cycleTime_ >= duration) {
            if (loop) {
                // Back to exactly 0, so that a burst at time 0 falls inside the next step.
                cycleTime_ = 0;
                burstDone_.assign(bursts.size(), false);
            } else {
                emitting_ = false;
            }
        }
    }

    if (particles_.empty()) {
        // A finished, non-looping system stops once its last particle is gone.
        if (playing_ && !emitting_) playing_ = false;
        return;
    }

    // Forces in simulation space; the inverse only when something needs it.
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    Vector3 gravity{0, -kGravity * gravityModifier, 0};
    pulls_.clear();
    if (!externalForces.empty() || (local && gravityModifier != 0)) {
        // Field centres are points and use w = 1; gravity is a direction and uses w = 0, so the
        // node's position doesn't leak into it.
        const Matrix4x4 toSim = glm::inverse(simulationToWorld());
        for (const auto& ref : externalForces)
            if (const ParticleSystemForceField* f = ref.Get(); f && f->isActiveAndEnabled())
                pulls_.push_back({Vector3(toSim * Vector4(f->node()->position(), 1)),
                                  f->gravity * externalForcesMultiplier, f->endRange});
        if (local) gravity = Vector3(toSim * Vector4(gravity, 0));
    }

    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        Vector3 accel = gravity;
        for (const Pull& pull : pulls_) {
            const Vector3 d = pull.centre - p.position;
            const float dist = glm::length(d);
            // At the centre there is no direction to pull in, and dividing by dist would fail. A
            // range of 0 or less means unlimited, and the pull doesn't weaken with distance.
            if (dist > 1e-6f && (pull.range <= 0 || dist <= pull.range))
                accel += d / dist * pull.strength;
        }
        // Velocity changes first and the move uses the new value: from rest at 9.81, a 0.1 s step
        // gives speed 0.981 and a move of 0.0981.
        p.velocity += accel * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });

    // A finished, non-looping system stops once its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out, int maxCount) const {
    const int n = std::min(maxCount, particleCount());
    // Resizes out to n, so nothing from an earlier call lingers.
    out.assign(particles_.begin(), particles_.begin() + n);
    return n;
}

void ParticleSystem::SetParticles(const std::vector<Particle>& given, int count) {
    // Bounded by both lists, so this can't add particles: 10 given to a system with 6 alive
    // overwrite those 6. With fewer given, the rest keep their state.
    count = std::clamp(count, 0, std::min(particleCount(), static_cast<int>(given.size())));
    std::copy(given.begin(), given.begin() + count, particles_.begin());
    // A caller can therefore kill a particle by handing it back with no lifetime left.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
}

}  // namespace Engine
