#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/bullet_pools.h"
#include "engine/physics/physics_world.h"
#include "tests/support/test_world.h"

namespace {

std::vector<btBroadphaseProxy> Proxies(int count, int firstId) {
    std::vector<btBroadphaseProxy> proxies(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        proxies[static_cast<size_t>(i)].m_uniqueId = firstId + i;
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
    for (int i = 0; i < 12 && made < 64; ++i)
        for (int j = i + 1; j < 12 && made < 64; ++j, ++made)
            cache.addOverlappingPair(&proxies[i], &proxies[j]);
    EXPECT_EQ(cache.getNumOverlappingPairs(), 64);
    EXPECT_EQ(cache.getOverlappingPairArray().capacity(), capacity);
    EXPECT_NE(cache.findPair(&proxies[0], &proxies[11]), nullptr);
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
