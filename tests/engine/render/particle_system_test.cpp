/*
 * Runs particle systems through a stepped world and checks emission, ageing, forces and the
 * playing states. Each world step advances a system by the world's time step, so the expected
 * counts follow from rate, bursts and lifetime. Stopping emission and being stopped differ: a
 * system counts as stopped once its last particle is gone. Scripts can also emit directly, or copy
 * particles out and write them back.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "tests/support/test_world.h"

using namespace Engine;

namespace {

ParticleSystem* MakeSystem(::Test::TestWorld& tw, const char* name, Node* parent = nullptr) {
    Node* n = tw.world().CreateNode(name, parent);
    auto* p = n->AddComponent<ParticleSystem>();
    // Systems play on awake by default; these tests start them themselves.
    p->playOnAwake = false;
    // The component may have started when it was added to the active node, before the flag was
    // cleared, so it is stopped and emptied here.
    p->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    return p;
}

}  // namespace

TEST(ParticleSystem, RateAndLifetime) {
    ::Test::TestWorld tw(0.1f);
    ParticleSystem* p = MakeSystem(tw, "P");
    p->rateOverTime = 20;
    // This falls between two steps of 0.1 s, so a particle lives through five steps and is gone
    // after the sixth.
    p->startLifetime = 0.55f;
    EXPECT_FALSE(p->isPlaying());
    tw.Step(3);
    EXPECT_EQ(p->particleCount(), 0);  // nothing before Play
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    tw.Step(5);  // 0.5 s at 20 per second
    EXPECT_EQ(p->particleCount(), 10);
    tw.Step(5);  // lifetime 0.55 s: steady state is 5.5 s worth of two per step, i.e. 10 or 11
    EXPECT_GE(p->particleCount(), 10);
    EXPECT_LE(p->particleCount(), 12);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isStopped());  // its particles live out their lives
    tw.Step(6);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->isStopped());
}

TEST(ParticleSystem, BurstsSpeedColourAndNonLoopingEnd) {
    ::Test::TestWorld tw(0.1f);
    ParticleSystem* p = MakeSystem(tw, "P");
    p->rateOverTime = 0;
    p->loop = false;
    p->duration = 1;
    p->startLifetime = 2;
    p->startSpeed = 3;
    p->startColor = {1, 0, 0, 1};
    // Each entry is a time and a count: 5 particles at the start and 7 more at 0.5 s.
    p->bursts = {{0, 5}, {0.5f, 7}};
    p->shape = ParticleShape::Point;
    p->Play();
    tw.Step();
    EXPECT_EQ(p->particleCount(), 5);
    tw.Step(5);
    // Six steps make 0.6 s, past the second burst, and a lifetime of 2 s keeps the first: 5 + 7 =
    // 12.
    EXPECT_EQ(p->particleCount(), 12);
    for (const Particle& q : p->particles()) {
        EXPECT_NEAR(glm::length(q.velocity), 3.0f, 1e-4f);
        EXPECT_EQ(p->CurrentColor(q), Color(1, 0, 0, 1));
    }
    tw.Step(5);
    // Eleven steps make 1.1 s, past the duration of 1 s, and the system does not loop.
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());  // until its last particle dies
    // The second burst dies at about 2.5 s; these steps reach 3.1 s.
    tw.Step(20);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 0);
}

TEST(ParticleSystem, PlayWithOrWithoutChildren) {
    ::Test::TestWorld tw;
    ParticleSystem* parent = MakeSystem(tw, "Parent");
    ParticleSystem* child = MakeSystem(tw, "Child", parent->node());
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    // Without an argument Play includes the children, even when the parent is already playing.
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child->isPlaying());
    EXPECT_TRUE(child->isStopped());
}

TEST(ParticleSystem, PlayOnAwakeStartsWhenTheNodeBecomesActive) {
    ::Test::TestWorld tw;
    Node* n = tw.world().CreateNode("P");
    // The node is switched off before the component is added, so that awakening waits for the
    // activation below.
    n->SetActive(false);
    auto* p = n->AddComponent<ParticleSystem>();
    EXPECT_FALSE(p->isPlaying());
    n->SetActive(true);
    EXPECT_TRUE(p->isPlaying());
}

TEST(ParticleSystem, AttractorPullsParticlesToItsTarget) {
    ::Test::TestWorld tw(0.02f);
    ParticleSystem* p = MakeSystem(tw, "Gems");
    p->simulationSpace = ParticleSimulationSpace::World;
    // No start speed and no rate: only the field moves the particles, and only Emit makes them.
    p->startSpeed = 0;
    p->startLifetime = 10;
    p->rateOverTime = 0;
    p->shape = ParticleShape::Point;
    Node* target = tw.world().CreateNode("Target");
    target->SetPosition({0, 10, 0});
    auto* field = target->AddComponent<ParticleSystemForceField>();
    field->gravity = 40;
    p->externalForces.push_back(field);
    p->Emit(3);
    ASSERT_EQ(p->particleCount(), 3);
    tw.Step(25);  // 0.5 s: 0.5 * 40 * 0.25 = 5 units towards the target
    // Summing 25 steps of 0.02 s gives 5.2 when velocity is updated before position and 4.8 when
    // after; the tolerance admits both.
    for (const Particle& q : p->particles()) EXPECT_NEAR(q.position.y, 5.0f, 0.3f);

    // A destroyed force field pulls no more; particles coast.
    tw.world().Destroy(target);
    // Destroy takes effect later, not at the call, so one step passes before the velocity is
    // sampled.
    tw.Step();
    std::vector<Particle> before;
    p->GetParticles(before);
    tw.Step();
    EXPECT_NEAR(p->particles()[0].velocity.y, before[0].velocity.y, 1e-5f);
}

TEST(ParticleSystem, ParticlesWrittenBackWithNoLifetimeAreRemoved) {
    ::Test::TestWorld tw;
    ParticleSystem* p = MakeSystem(tw, "P");
    p->Emit(4);
    std::vector<Particle> ps;
    EXPECT_EQ(p->GetParticles(ps, 3), 3);
    ps[1].remainingLifetime = 0;
    p->SetParticles(ps, 3);
    // Only the particle with no lifetime left goes. The fourth, which was never copied out, stays,
    // so 4 becomes 3.
    EXPECT_EQ(p->particleCount(), 3);
    p->maxParticles = 3;
    // The system is already at its limit of 3, so none of the five is added.
    p->Emit(5);
    EXPECT_EQ(p->particleCount(), 3);
}

TEST(ParticleSystem, SimulationPausesWithTheNode) {
    ::Test::TestWorld tw(0.1f);
    ParticleSystem* p = MakeSystem(tw, "P");
    p->rateOverTime = 10;
    p->Play();
    tw.Step(2);
    const int n = p->particleCount();
    p->node()->SetActive(false);
    tw.Step(5);
    // At 10 per second, five more active steps of 0.1 s would have added about 5 particles.
    EXPECT_EQ(p->particleCount(), n);
}
