/*
 * Checks the memory set aside for Bullet: a presized pair cache, the room a new physics world
 * starts with, and the pools that successive worlds share. The first test drives a bare cache with
 * hand-made proxies. The others reach Bullet through PhysicsWorld::Current(), so they read it
 * while a TestWorld is alive.
 */
#include <LinearMath/btPoolAllocator.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/bullet_pools.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "tests/support/test_world.h"

namespace {

std::vector<btBroadphaseProxy> Proxies(int count, int firstId) {
    std::vector<btBroadphaseProxy> proxies(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        proxies[static_cast<size_t>(i)].m_uniqueId = firstId + i;
        // With all bits set in group and mask, Bullet's default filter accepts every pair of these
        // proxies.
        proxies[static_cast<size_t>(i)].m_collisionFilterGroup = -1;
        proxies[static_cast<size_t>(i)].m_collisionFilterMask = -1;
    }
    return proxies;
}

}  // namespace

TEST(PhysicsPools, APresizedPairCacheIsEmptyAndTakesItsPairsWithoutGrowing) {
    btHashedOverlappingPairCache cache;
    Engine::PresizePairCache(cache, 64);
    ASSERT_EQ(cache.getNumOverlappingPairs(), 0);
    const int capacity = cache.getOverlappingPairArray().capacity();
    EXPECT_GE(capacity, 64);

    // Real proxies whose ids the stand-ins used: nothing of those may be left to find.
    std::vector<btBroadphaseProxy> proxies = Proxies(12, 1);
    EXPECT_EQ(cache.findPair(&proxies[0], &proxies[1]), nullptr);
    int made = 0;
    // Twelve proxies give 12 * 11 / 2 = 66 pairs, so the loop stops at (9, 10), the 64th.
    for (int i = 0; i < 12 && made < 64; ++i)
        for (int j = i + 1; j < 12 && made < 64; ++j, ++made)
            cache.addOverlappingPair(&proxies[i], &proxies[j]);
    EXPECT_EQ(cache.getNumOverlappingPairs(), 64);
    EXPECT_EQ(cache.getOverlappingPairArray().capacity(), capacity);
    EXPECT_NE(cache.findPair(&proxies[0], &proxies[11]), nullptr);
    // No collision algorithm hangs on this pair, so there is nothing to free and a null dispatcher
    // will do.
    cache.removeOverlappingPair(&proxies[0], &proxies[11], nullptr);
    EXPECT_EQ(cache.findPair(&proxies[0], &proxies[11]), nullptr);
    EXPECT_EQ(cache.getNumOverlappingPairs(), 63);
}

TEST(PhysicsPools, TheWorldStartsWithRoomForTheLargestScenesPairs) {
    ::Test::TestWorld tw;
    btOverlappingPairCache& pairs = *Engine::PhysicsWorld::Current().bullet().getPairCache();
    EXPECT_EQ(pairs.getNumOverlappingPairs(), 0);
    EXPECT_GE(pairs.getOverlappingPairArray().capacity(), Engine::kPresizedPairs);
}

TEST(PhysicsPools, WorldsShareBulletsPoolsAndEachGivesBackAllItTook) {
    // The configuration's address is part of the result, so equality asks for the same pools as
    // well as the same counts.
    const auto pools = [] {
        btCollisionConfiguration* c = static_cast<btCollisionDispatcher*>(
                                          Engine::PhysicsWorld::Current().bullet().getDispatcher())
                                          ->getCollisionConfiguration();
        return std::pair(c, std::pair(c->getPersistentManifoldPool()->getUsedCount(),
                                      c->getCollisionAlgorithmPool()->getUsedCount()));
    };
    std::pair<btCollisionConfiguration*, std::pair<int, int>> before, during;
    for (int round = 0; round < 2; ++round) {
        ::Test::TestWorld tw;
        // The baseline comes from a world that has no colliders yet.
        if (round == 0) before = pools();
        // A crate resting on the floor and one sinking into a trigger: both make manifolds.
        for (float x : {0.0f, 5.0f}) {
            Engine::Node* floor = Engine::World::Current().CreateNode("Floor");
            floor->SetPosition({x, -0.5f, 0});
            auto* box = floor->AddComponent<Engine::BoxCollider>();
            box->SetSize({4, 1, 4});
            box->SetIsTrigger(x > 0);
            Engine::Node* crate = Engine::World::Current().CreateNode("Crate");
            // The crate's underside starts at 0.1, just above the floor's top at 0.
            crate->SetPosition({x, 0.6f, 0});
            crate->AddComponent<Engine::BoxCollider>();
            crate->AddComponent<Engine::Rigidbody>();
        }
        // That is 0.6 s: the left crate lands after about 0.14 s, while the right one falls about
        // 1.8, leaving its top near -0.7, still inside the trigger that reaches down to -1.
        for (int i = 0; i < 30; ++i) tw.world().Step(0.02f);
        const auto now = pools();
        EXPECT_GT(now.second.first, before.second.first);
        if (round == 0) during = now;
        // The second world, torn down with its colliders in it too, takes the same again.
        if (round == 1) EXPECT_EQ(now, during);
    }
    ::Test::TestWorld tw;
    // A third, empty world must read the baseline again, which fails if either full world kept a
    // manifold or an algorithm.
    EXPECT_EQ(pools(), before);
}
