/*
 * Tests when nodes and components die and what still sees them. Destroy queues its target for the
 * end of the frame or a later game time, while DestroyImmediate acts within the call. Refs report
 * whether an object is still alive, and Recorder components write their callbacks to a shared
 * Journal, whose order the tests compare. The harder cases destroy or create objects from inside
 * callbacks, where teardown is already under way.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/recorder.h"
#include "tests/support/test_world.h"

using namespace Engine;
using Test::Journal;
using ::Test::Only;
using Test::Recorder;

namespace {

TEST(Destroy, IsDeferredToTheEndOfTheFrameAndRefsReadNullAfter) {
    Journal j;
    ::Test::TestWorld tw;
    Node* n = tw.world().CreateNode("N");
    Node* child = tw.world().CreateNode("Child", n);
    Ref<Node> node(n), kid(child);
    Ref<Recorder> rec(child->AddComponent<Recorder>(j, "kid"));
    // Destroying a node takes its children and their components along, so the refs to the child
    // and its recorder must go null as well.
    tw.world().Destroy(n);
    EXPECT_TRUE(node);
    EXPECT_TRUE(n->IsPendingDestroy());
    EXPECT_EQ(tw.world().FindNode("N"), n);  // still there for the rest of the frame
    tw.Step();
    EXPECT_FALSE(node);
    EXPECT_FALSE(kid);
    EXPECT_FALSE(rec);
    // Get gives null rather than the old address, so a holder cannot reach freed memory through
    // the ref.
    EXPECT_EQ(rec.Get(), nullptr);
    EXPECT_EQ(tw.world().FindNode("N"), nullptr);
    // A component is disabled before it is destroyed, and each callback arrives once.
    EXPECT_EQ(Only(j, {"OnDisable", "OnDestroy"}), (Journal{"kid.OnDisable", "kid.OnDestroy"}));
}

TEST(Destroy, ARefStaysNullWhenItsSlotIsReused) {
    ::Test::TestWorld tw;
    Node* n = tw.world().CreateNode("Old");
    Ref<Node> old(n);
    tw.world().DestroyImmediate(n);
    // Created straight after the removal, this node can take over the freed slot. The old ref must
    // not come back to life and point at the newcomer.
    Node* reused = tw.world().CreateNode("New");
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<Node>(reused));
    EXPECT_FALSE(old == Ref<Node>(reused));
}

TEST(Destroy, WithADelayWaitsForGameTime) {
    ::Test::TestWorld tw(0.25f);
    Ref<Node> n(tw.world().CreateNode("N"));
    tw.world().Destroy(n.Get(), 1.0f);
    // Three steps of 0.25 s reach 0.75 s, short of the delay; the fourth reaches 1.0 s and the
    // node goes.
    tw.Step(3);
    EXPECT_TRUE(n);
    tw.Step();
    EXPECT_FALSE(n);
}

TEST(Destroy, DestroyingAComponentLeavesItsNode) {
    Journal j;
    ::Test::TestWorld tw;
    Node* n = tw.world().CreateNode("N");
    auto* a = n->AddComponent<Recorder>(j, "a");
    n->AddComponent<Recorder>(j, "b");
    tw.Step();
    tw.world().Destroy(a);
    // Until the frame ends the doomed component is still the first match; afterwards the lookup
    // moves on to the second recorder.
    EXPECT_EQ(n->GetComponent<Recorder>(), a);
    tw.Step();
    EXPECT_NE(n->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(n->components().size(), 1u);
    EXPECT_EQ(Only(j, {"OnDestroy"}), (Journal{"a.OnDestroy"}));
}

TEST(Destroy, OnDestroyDestroyingOthersTakesThemInTheSameFrame) {
    Journal j;
    ::Test::TestWorld tw;
    Node* a = tw.world().CreateNode("A");
    Node* b = tw.world().CreateNode("B");
    Node* c = tw.world().CreateNode("C");
    b->AddComponent<Recorder>(j, "b");
    c->AddComponent<Recorder>(j, "c");
    // Both kinds of destruction run from within a callback. The immediate one finishes inside it,
    // while the queued one waits for a's teardown to end but is still handled in the same step,
    // hence the order a, c, b.
    a->AddComponent<Recorder>(j, "a")->On("OnDestroy", [&](Recorder&) {
        tw.world().Destroy(b);
        tw.world().DestroyImmediate(c);
    });
    Ref<Node> rb(b), rc(c);
    tw.world().Destroy(a);
    tw.Step();
    EXPECT_FALSE(rb);
    EXPECT_FALSE(rc);
    EXPECT_EQ(Only(j, {"OnDestroy"}), (Journal{"a.OnDestroy", "c.OnDestroy", "b.OnDestroy"}));
}

TEST(Destroy, OnDestroyReachingIntoItsOwnDyingSubtree) {
    Journal j;
    ::Test::TestWorld tw;
    Node* parent = tw.world().CreateNode("Parent");
    Node* child = tw.world().CreateNode("Child", parent);
    child->AddComponent<Recorder>(j, "child");
    auto* sibling = parent->AddComponent<Recorder>(j, "sibling");
    // OnDisable runs here because the parent is already being destroyed, so each call below
    // re-enters that teardown.
    parent->AddComponent<Recorder>(j, "parent")->On("OnDisable", [&](Recorder& self) {
        // Everything here is already on its way out: none of it may be freed twice.
        tw.world().DestroyImmediate(child);
        tw.world().DestroyImmediate(sibling);
        tw.world().DestroyImmediate(self.node());
        tw.world().CreateNode("Late", self.node())->AddComponent<Recorder>(j, "late");
        self.node()->SetActive(false);
        self.node()->SetActive(true);
    });
    Ref<Node> rp(parent);
    tw.world().DestroyImmediate(parent);
    EXPECT_FALSE(rp);
    // One entry per component shows that nothing was destroyed twice. The parent's own components
    // go first, in the order they were added, and the child's follow.
    EXPECT_EQ(Only(j, {"OnDestroy"}),
              (Journal{"sibling.OnDestroy", "parent.OnDestroy", "child.OnDestroy"}));
    EXPECT_EQ(Only(j, {"Awake"}).size(), 3u);  // "late" never woke: its parent was dying
}

TEST(Destroy, DestroyImmediateOfOwnNodeInUpdate) {
    Journal j;
    ::Test::TestWorld tw;
    Node* a = tw.world().CreateNode("A");
    // The node dies in the middle of the update pass. Its second recorder, a2, is next in line and
    // must be skipped, and the pass must go on to b without touching freed components.
    a->AddComponent<Recorder>(j, "a")->On(
        "Update", [&](Recorder& self) { tw.world().DestroyImmediate(self.node()); });
    a->AddComponent<Recorder>(j, "a2");
    tw.world().CreateNode("B")->AddComponent<Recorder>(j, "b");
    Ref<Node> ra(a);
    // The second step shows that no stale entry for the destroyed node is left in the update
    // lists.
    tw.Step(2);
    EXPECT_FALSE(ra);
    // The rest of the frame runs for everyone left; the destroyed ones never update again.
    EXPECT_EQ(Only(j, {"Update", "LateUpdate"}),
              (Journal{"a.Update", "b.Update", "b.LateUpdate", "b.Update", "b.LateUpdate"}));
}

TEST(Destroy, DestroyImmediateOfSelfInAwakeReturnsNullFromAddComponent) {
    ::Test::TestWorld tw;
    struct SelfDestructing : Component {
        void Awake() override { World::Current().DestroyImmediate(this); }
    };
    Node* n = tw.world().CreateNode("N");
    // The component is gone before AddComponent returns, so the caller gets null instead of a
    // dangling pointer. Callers whose Awake may do this have to check the result.
    EXPECT_EQ(n->AddComponent<SelfDestructing>(), nullptr);
    EXPECT_TRUE(n->components().empty());
}

TEST(Destroy, ChangingTheSceneTearsDownItsNodesButNotPersistentOnes) {
    Journal j;
    ::Test::TestWorld tw;
    Node* keep = tw.world().CreateNode("Keep");
    keep->AddComponent<Recorder>(j, "keep");
    tw.world().DontDestroyOnLoad(keep);
    Node* gone = tw.world().CreateNode("Gone");
    // This node is created while the old scene is being torn down. It must die with that scene and
    // not leak into the next one, whose root count is checked to be 0.
    gone->AddComponent<Recorder>(j, "gone")->On("OnDestroy", [&](Recorder&) {
        tw.world().CreateNode("SpawnedWhileLeaving")->AddComponent<Recorder>(j, "spawned");
    });
    tw.world().SetActiveScene(std::make_unique<Scene>("Next"));
    EXPECT_EQ(tw.world().activeScene().name(), "Next");
    EXPECT_EQ(tw.world().activeScene().rootCount(), 0u);
    EXPECT_EQ(tw.world().FindNode("Keep"), keep);
    // The spawned node is destroyed after the one that made it, and "keep" does not appear because
    // its node was moved out of the scene beforehand.
    EXPECT_EQ(Only(j, {"OnDestroy"}), (Journal{"gone.OnDestroy", "spawned.OnDestroy"}));
    tw.Step();
    EXPECT_EQ(Only(j, {"Update"}), (Journal{"keep.Update"}));
}

}  // namespace
