#include <gtest/gtest.h>

#include "engine/core/core.h"

using namespace Engine;

TEST(CoreSmoke, NodeLivesInScene) {
    World world;
    Node* n = world.CreateNode("A");
    EXPECT_TRUE(n->activeInHierarchy());
    Ref<Node> ref(n);
    world.Destroy(n);
    EXPECT_TRUE(ref);
    world.Step();
    EXPECT_FALSE(ref);
}
