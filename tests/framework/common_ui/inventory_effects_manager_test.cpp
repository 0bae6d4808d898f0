/*
 * Tests the pooled gem bursts that fly from a point up to the counter. A burst takes the pair of
 * particle system and force field at the front of the idle queue, emits its particles a few at a
 * time, and lets the field pull them to the target, where each one raises an absorbed event. The
 * pair rejoins the back of the queue when the pull's time is up, not when its last particle is
 * gone. The final test joins this to the gem counter, which starts rolling on the first absorbed
 * particle.
 */
#include "framework/common_ui/inventory_effects_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/framework/common_ui/inventory_fixture.h"

namespace {

class InventoryEffectsTest : public InventoryTest::Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        EventManager::AddListener<Events::UI::GemParticleAbsorbed>(managers,
                                                                   [this] { ++absorbed; });
    }
    // Collected into a set, so a pair put back twice would count once and the size checks would
    // notice.
    std::set<Engine::ParticleSystem*> Idle() const {
        std::set<Engine::ParticleSystem*> out;
        for (const auto& [system, field] : effects->availableGemEffects) out.insert(system.Get());
        return out;
    }
    int absorbed = 0;
};

TEST_F(InventoryEffectsTest, ThePoolHoldsThreeIdlePairsEachPulledByItsOwnField) {
    // The fixture builds a single system and a single field; the manager has filled both lists up
    // to three by the time it has started.
    ASSERT_EQ(effects->gemParticleSystems.size(), 3u);
    ASSERT_EQ(effects->gemForceFields.size(), 3u);
    EXPECT_EQ(Idle().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        Engine::ParticleSystem* system = effects->gemParticleSystems[i].Get();
        ASSERT_EQ(system->externalForces.size(), 1u);
        EXPECT_EQ(system->externalForces[0].Get(), effects->gemForceFields[i].Get());
        EXPECT_FALSE(system->node()->activeSelf());
        EXPECT_FALSE(effects->gemForceFields[i]->node()->activeSelf());
    }
}

TEST_F(InventoryEffectsTest,
       ABurstEmitsTwoPerStepFromThePointAndEveryParticleIsAbsorbedAtTheCounter) {
    // Five gems leave as 2, 2 and 1: the counts below read 2, then 4, then 5, with 0.035 s stepped
    // between them.
    effects->AddGems({40, -20, 0}, 5);
    Engine::ParticleSystem* system = effects->gemParticleSystems[0].Get();
    EXPECT_TRUE(system->node()->activeSelf());
    EXPECT_EQ(Idle().size(), 2u);
    tw.Step();
    EXPECT_EQ(system->node()->position(), Engine::Vector3(40, -20, 0));
    EXPECT_EQ(system->particleCount(), 2);
    tw.StepSeconds(0.035);
    EXPECT_EQ(system->particleCount(), 4);
    tw.StepSeconds(0.035);
    EXPECT_EQ(system->particleCount(), 5);

    ASSERT_TRUE(tw.StepUntil([&] { return absorbed == 5; }, 2));
    EXPECT_EQ(system->particleCount(), 0);
    // The pair goes back only after the pull's 2.5 s.
    EXPECT_EQ(Idle().size(), 2u);
    // Enough to pass the 2.5 s of the pull whatever part of it the wait above has used.
    tw.StepSeconds(2.6);
    EXPECT_EQ(Idle().size(), 3u);
    EXPECT_FALSE(system->node()->activeSelf());
}

TEST_F(InventoryEffectsTest, FourBurstsInARowMakeOneMorePairThatStaysInThePool) {
    // The first three bursts empty the queue, so the fourth has to create a pair. No time passes
    // between the calls, and none can come back early.
    for (int i = 0; i < 4; ++i) effects->AddGems({0, 0, 0}, 30);
    ASSERT_EQ(effects->gemParticleSystems.size(), 4u);
    EXPECT_TRUE(Idle().empty());
    tw.StepSeconds(4);
    // 4 bursts of 30 make 120, so no particle is lost or counted twice while the pool grows.
    EXPECT_EQ(absorbed, 120);
    EXPECT_EQ(Idle().size(), 4u);
    effects->AddGems({0, 0, 0}, 30);
    EXPECT_EQ(effects->gemParticleSystems.size(), 4u);
}

TEST_F(InventoryEffectsTest, PairsAreReusedInTheOrderTheyCameBack) {
    effects->AddGems({0, 0, 0}, 2);
    // Long enough for pair 0 to return. It joins the queue behind pairs 1 and 2, which is why the
    // next burst takes pair 1.
    tw.StepSeconds(3);
    ASSERT_EQ(effects->availableGemEffects.back().first.Get(),
              effects->gemParticleSystems[0].Get());
    effects->AddGems({0, 0, 0}, 2);
    EXPECT_TRUE(effects->gemParticleSystems[1]->node()->activeSelf());
    EXPECT_FALSE(effects->gemParticleSystems[0]->node()->activeSelf());
}

TEST_F(InventoryEffectsTest, ParticlesAboveTheTargetAreAbsorbedAndNothingEmittedForNoCount) {
    // Starts at height 150 with the target at 100, and 500 to the side: being past the target's
    // height is enough, however far off the particle is sideways.
    effects->AddGems({500, TARGET_HEIGHT + 50, 0}, 3);
    tw.StepSeconds(0.05);
    EXPECT_EQ(absorbed, 3);
    // A count of zero or below emits nothing, so the total stays at 3.
    effects->AddGems({0, 0, 0}, 0);
    effects->AddGems({0, 0, 0}, -4);
    tw.StepSeconds(0.5);
    EXPECT_EQ(absorbed, 3);
}

TEST_F(InventoryEffectsTest, TheWorldEventBurstsAndSceneEndClearsEveryParticle) {
    // Starting 5000 below the origin keeps all six particles in flight during the 0.1 s, so there
    // is something left to clear.
    EventManager::Call(Events::UI::AddGemParticlesWorld({0, -5000, 0}, 6));
    tw.StepSeconds(0.1);
    Engine::ParticleSystem* system = effects->gemParticleSystems[0].Get();
    EXPECT_EQ(system->particleCount(), 6);
    // Clearing removes the particles without reporting them as absorbed; the counter gets no false
    // arrivals at the end of a scene.
    EventManager::Call<Events::Core::End>();
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_EQ(absorbed, 0);
}

TEST_F(InventoryEffectsTest, ARewardCountedInByItsParticles) {
    // The balance rises first and the burst follows, so the counter is already waiting, still at
    // 0, when the first particle arrives. From then on 0.8 s covers its 0.75 s roll.
    AddGems(25);
    effects->AddGems({0, 0, 0}, 30);
    tw.Step();
    EXPECT_EQ(Shown(), "0");
    ASSERT_TRUE(tw.StepUntil([&] { return absorbed > 0; }, 1));
    tw.StepSeconds(0.8);
    EXPECT_EQ(Shown(), "25");
}

}  // namespace
