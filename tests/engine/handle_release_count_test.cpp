/*
 * Checks that the global release count holds still over a Step without deaths and has grown after
 * one that removes a destroyed node.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"

using namespace Engine;

TEST(HandleReleaseCount, GrowsOnlyWhenAnObjectDies) {
    World world;
    Node* a = world.CreateNode("A");
    world.CreateNode("B");
    const uint64_t before = HandleTable::ReleaseCount();
    world.Step();
    EXPECT_EQ(HandleTable::ReleaseCount(), before);
    world.Destroy(a);
    world.Step();
    EXPECT_GT(HandleTable::ReleaseCount(), before);
}
