/*
 * Checks two points of node lifetime in a World: destruction that takes effect at the next Step,
 * and a root node that leaves its scene while that scene is being activated.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"

using namespace Engine;

TEST(CoreSmoke, NodeLivesInScene) {
    World world;
    Node* n = world.CreateNode("A");
    EXPECT_TRUE(n->activeInHierarchy());
    Ref<Node> ref(n);
    // Destruction is deferred: the Ref still tests true after this call and turns false once Step
    // has run.
    world.Destroy(n);
    EXPECT_TRUE(ref);
    world.Step();
    EXPECT_FALSE(ref);
}

namespace {
class SurvivesLoads : public Component {
  public:
    void OnEnable() override { Engine::DontDestroyOnLoad(node()); }
};
}  // namespace

TEST(CoreSmoke, RootLeavingDuringSceneActivationDoesNotSkipTheNext) {
    World world;
    auto scene = std::make_unique<Scene>("Next");
    scene->CreateNode("Managers")->AddComponent<SurvivesLoads>();
    Node* second = scene->CreateNode("Second");
    world.SetActiveScene(std::move(scene));
    EXPECT_TRUE(second->activeInHierarchy());
    EXPECT_EQ(world.dontDestroyOnLoadScene().rootCount(), 1u);
}
