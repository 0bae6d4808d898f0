/*
 * Checks how Instantiate copies a live node. One test builds a small tree under a parent, clones
 * it and compares name, transform, layer, components and children, then edits the clone to prove
 * that the two share no component state. The other passes a null node and expects a null result
 * and a logged message.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/render/render.h"
#include "tests/support/test_world.h"

using namespace Engine;

namespace {

// Has no Reflect registration, so the copy is expected to drop it and log that it did.
class Unlisted : public Component {};

TEST(NodeCopy, CopiesTheSubtreeWithEveryReflectedFieldAndLeavesTheOriginalAlone) {
    ::Test::TestWorld tw;
    Node* parent = tw.world().CreateNode("Parent");
    Node* original = tw.world().CreateNode("Sparks", parent);
    original->SetLocalPosition({1, 2, 3});
    original->SetLocalScale({2, 2, 2});
    original->SetLayer(5);
    auto* system = original->AddComponent<ParticleSystem>();
    system->startSpeed = 42;
    system->maxParticles = 7;
    system->SetEnabled(false);
    Node* child = tw.world().CreateNode("Field", original);
    child->AddComponent<ParticleSystemForceField>()->gravity = 99;
    child->SetActive(false);
    original->AddComponent<Unlisted>();

    Node* copy = Instantiate(original, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Sparks(Clone)");
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copy->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(copy->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(copy->layer(), 5);
    auto* copiedSystem = copy->GetComponent<ParticleSystem>();
    ASSERT_NE(copiedSystem, nullptr);
    EXPECT_NE(copiedSystem, system);
    EXPECT_FLOAT_EQ(copiedSystem->startSpeed, 42);
    EXPECT_EQ(copiedSystem->maxParticles, 7);
    EXPECT_FALSE(copiedSystem->enabled());
    EXPECT_EQ(copy->GetComponent<Unlisted>(), nullptr);
    EXPECT_TRUE(tw.log().Contains("leaves out a component"));
    ASSERT_EQ(copy->childCount(), 1u);
    Node* copiedChild = copy->GetChild(0);
    EXPECT_EQ(copiedChild->name(), "Field");
    EXPECT_FALSE(copiedChild->activeSelf());
    ASSERT_NE(copiedChild->GetComponent<ParticleSystemForceField>(), nullptr);
    EXPECT_FLOAT_EQ(copiedChild->GetComponent<ParticleSystemForceField>()->gravity, 99);

    copiedSystem->startSpeed = 1;
    EXPECT_FLOAT_EQ(system->startSpeed, 42);
    // The original and its clone; a copy placed at the scene root would leave 1.
    EXPECT_EQ(parent->childCount(), 2u);
}

TEST(NodeCopy, NullOriginalIsAnErrorAndNoCopy) {
    ::Test::TestWorld tw;
    // The cast fixes the argument type to a node pointer, so the call is the same kind as the one
    // above.
    EXPECT_EQ(Instantiate(static_cast<const Node*>(nullptr)), nullptr);
    EXPECT_TRUE(tw.log().Contains("null"));
}

}  // namespace
