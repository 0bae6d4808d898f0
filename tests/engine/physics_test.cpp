#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/core.h"
#include "engine/physics/physics_world.h"
#include "tests/support/test_world.h"

using namespace Engine;

namespace {

// Step the world by whole fixed steps (0.02 s each).
void FixedSteps(::Test::TestWorld& t, int steps) {
    for (int i = 0; i < steps; ++i) t.world().Step(0.02f);
}

Node* Box(const std::string& name, const Vector3& at, const Vector3& size = {1, 1, 1},
          bool trigger = false) {
    Node* n = World::Current().CreateNode(name);
    n->SetPosition(at);
    auto* box = n->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return n;
}

Node* Sphere(const std::string& name, const Vector3& at, float radius, bool trigger = false) {
    Node* n = World::Current().CreateNode(name);
    n->SetPosition(at);
    auto* sphere = n->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(trigger);
    return n;
}

// Records the trigger enters its node receives.
struct TriggerLog final : Component {
    std::vector<std::string> entered;
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.node()->name()); }
};

// The hits of one cast in a fresh list.
std::vector<RaycastHit> AllHits(const Vector3& origin, const Vector3& direction,
                                float maxDistance = Physics::Infinity,
                                int layerMask = Physics::AllLayers,
                                QueryTriggerInteraction t = QueryTriggerInteraction::UseGlobal) {
    std::vector<RaycastHit> hits;
    Physics::RaycastAll(origin, direction, hits, maxDistance, layerMask, t);
    return hits;
}

std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.node->name());
    return names;
}

}  // namespace

// ---- ray casts --------------------------------------------------------------------------------

TEST(PhysicsRaycast, FirstHitReportsPointDistanceNormalColliderAndNode) {
    ::Test::TestWorld t;
    Node* far = Box("Far", {0, 0, 20}, {4, 4, 2});
    Box("Near", {0, 0, 10}, {4, 4, 2});
    Node* ball = Sphere("Ball", {10, 0, 0}, 2);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.node->name(), "Near");
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.collider, hit.node->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, nullptr);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {5, 0, 0}, hit));  // direction need not be unit
    EXPECT_EQ(hit.node, ball);
    EXPECT_NEAR(hit.distance, 8.0f, 1e-2f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-2f);

    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 8.5f));  // too short
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));             // nothing up there
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));             // no direction

    // From between the two boxes, the far one is first.
    ASSERT_TRUE(Physics::Raycast({0, 0, 15}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.node, far);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
}

TEST(PhysicsRaycast, AllHitsComeSortedByDistanceWithOneHitEach) {
    ::Test::TestWorld t;
    // Created out of order, so sorting is the ray's work, not the creation order's.
    Sphere("C", {0, 0, 30}, 1);
    Box("A", {0, 0, 10});
    Sphere("D", {0, 0, 40}, 1, /*trigger=*/true);
    Box("B", {0, 0, 20});
    Box("Aside", {5, 0, 15});

    const auto hits = AllHits({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"A", "B", "C", "D"}));
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[0].distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 29.0f, 1e-2f);
    EXPECT_NEAR(hits[0].point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-3f);

    // A list kept from an earlier cast holds this cast's hits only.
    std::vector<RaycastHit> kept = hits;
    Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, kept, 15);
    EXPECT_EQ(Names(kept), (std::vector<std::string>{"A"}));

    EXPECT_EQ(Names(AllHits({0, 0, 0}, {0, 0, 1}, 25)), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(AllHits({0, 0, 0}, {0, 0, -1}).empty());
}

TEST(PhysicsRaycast, LayerMasksAndTriggersFilterHits) {
    ::Test::TestWorld t;
    Box("Trigger", {0, 0, 5}, {2, 2, 1}, /*trigger=*/true);
    Node* road = Box("Road", {0, 0, 10}, {2, 2, 1});
    road->SetLayer(3);
    Box("Wall", {0, 0, 15}, {2, 2, 1});

    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {Physics::AllLayers, QueryTriggerInteraction::UseGlobal, {"Trigger", "Road", "Wall"}},
        {Physics::AllLayers, QueryTriggerInteraction::Ignore, {"Road", "Wall"}},
        {1 << 3, QueryTriggerInteraction::UseGlobal, {"Road"}},
        {1 << 0, QueryTriggerInteraction::Collide, {"Trigger", "Wall"}},
        {1 << 5, QueryTriggerInteraction::UseGlobal, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(Names(AllHits({0, 0, 0}, {0, 0, 1}, 100, c.mask, c.triggers)), c.expected);
        RaycastHit hit;
        const bool any = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask, c.triggers);
        ASSERT_EQ(any, !c.expected.empty());
        if (any) {
            EXPECT_EQ(hit.node->name(), c.expected.front());
        }
    }

    // By tag: the others are left out, the order kept.
    for (const char* name : {"Wall", "Trigger"}) t.world().FindNode(name)->SetTag("Road");
    std::vector<RaycastHit> tagged;
    Physics::RaycastAllWithTag({0, 0, 0}, {0, 0, 1}, "Road", tagged, 100);
    EXPECT_EQ(Names(tagged), (std::vector<std::string>{"Trigger", "Wall"}));
    Physics::RaycastAllWithTag({0, 0, 0}, {0, 0, 1}, "Water", tagged, 100);
    EXPECT_TRUE(tagged.empty());

    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Names(AllHits({0, 0, 0}, {0, 0, 1})), (std::vector<std::string>{"Road", "Wall"}));
    EXPECT_EQ(Names(AllHits({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers,
                            QueryTriggerInteraction::Collide)),
              (std::vector<std::string>{"Trigger", "Road", "Wall"}));
}

TEST(PhysicsRaycast, CollidersFollowNodeTransformScaleAndCentre) {
    ::Test::TestWorld t;
    Node* parent = World::Current().CreateNode("Parent");
    parent->SetLocalScale({2, 2, 2});
    parent->SetPosition({0, 0, 10});
    Node* child = World::Current().CreateNode("Child", parent);
    auto* box = child->AddComponent<BoxCollider>();
    box->SetCenter({0, 0, 1});  // in the node's own units: 2 world units ahead
    EXPECT_NEAR(box->center().z, 1, 0);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.node, child);
    EXPECT_NEAR(hit.distance, 11.0f, 1e-3f);  // 10 + 2 - half of 2

    // Moved and turned by code: seen after the next fixed step.
    parent->SetPosition({0, 0, 20});
    parent->SetEulerAngles({0, 180, 0});  // the centre now points back towards the origin
    FixedSteps(t, 1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 17.0f, 1e-3f);  // 20 - 2 - 1

    // A larger scale builds a larger shape.
    child->SetLocalScale({3, 3, 3});
    FixedSteps(t, 1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 20.0f - 6.0f - 3.0f, 1e-3f);

    // Disabled, it is gone from queries; enabled again, it is back.
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST(PhysicsRaycast, RayStartingInsideAColliderDoesNotHitIt) {
    ::Test::TestWorld t;
    Box("AroundBox", {0, 0, 0}, {4, 4, 4});
    Sphere("AroundBall", {0, 0, 30}, 3);
    Box("Ahead", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.node->name(), "Ahead");
    ASSERT_TRUE(Physics::Raycast({0, 0, 30}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.node->name(), "Ahead");
    EXPECT_EQ(Names(AllHits({0, 0, 0.5f}, {0, 0, 1}, 20)), (std::vector<std::string>{"Ahead"}));
}

// Casts for one tag walk an index of that tag's colliders made at the first such cast; it must
// follow colliders that come in, move (by code or by physics), change tag or leave after that.
TEST(PhysicsRaycast, TaggedCastsFollowTaggedCollidersThatComeMoveRetagOrLeaveAfterTheFirst) {
    ::Test::TestWorld t;
    auto ground = [](const std::string& name, const Vector3& at) {
        Node* n = World::Current().CreateNode(name);
        n->SetTag("Ground");
        n->SetPosition(at);
        n->AddComponent<BoxCollider>();
        return n;
    };
    // Straight down through x, as a vehicle probes the ground under it.
    auto under = [](float x) {
        std::vector<RaycastHit> hits;
        Physics::RaycastAllWithTag({x, 50, 0}, {0, -1, 0}, "Ground", hits, 100);
        return Names(hits);
    };
    Node* road = ground("Road", {0, 0, 0});
    Node* brick = Box("Brick", {0, 5, 0});  // untagged, in the way of every cast at x = 0
    Box("Gem", {10, 5, 0}, {1, 1, 1}, /*trigger=*/true);
    EXPECT_EQ(under(0), std::vector<std::string>{"Road"});  // the index is made here

    // Come in after it: seen at once, and after the step that widens its bounds.
    Node* water = ground("Water", {0, -3, 0});
    EXPECT_EQ(under(0), (std::vector<std::string>{"Road", "Water"}));
    FixedSteps(t, 1);
    EXPECT_EQ(under(0), (std::vector<std::string>{"Road", "Water"}));

    // Moved by code, twice (a static shape turns kinematic, then moves as one).
    for (float x : {10.0f, 20.0f}) {
        SCOPED_TRACE(x);
        road->SetPosition({x, 0, 0});
        FixedSteps(t, 1);
        EXPECT_EQ(under(x), std::vector<std::string>{"Road"});
        EXPECT_EQ(under(0), std::vector<std::string>{"Water"});
    }

    // Moved by physics: a tagged body sliding sideways is found where it got to.
    Node* raft = ground("Raft", {30, 0, 0});
    auto* body = raft->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({5, 0, 0});
    FixedSteps(t, 50);
    const float at = raft->position().x;
    EXPECT_GT(at, 34);
    EXPECT_EQ(under(at), std::vector<std::string>{"Raft"});
    EXPECT_TRUE(under(30).empty());

    // A tag given or taken in play counts from the next cast; the untagged never show.
    brick->SetTag("Ground");
    raft->SetTag("Untagged");
    EXPECT_EQ(under(0), (std::vector<std::string>{"Brick", "Water"}));
    EXPECT_TRUE(under(at).empty());

    // Leaving: disabled, deactivated or destroyed, they are gone from the casts.
    brick->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(under(0), std::vector<std::string>{"Water"});
    water->SetActive(false);
    EXPECT_TRUE(under(0).empty());
    World::Current().DestroyImmediate(road);
    EXPECT_TRUE(under(20).empty());
    water->SetActive(true);
    EXPECT_EQ(under(0), std::vector<std::string>{"Water"});
}

// The index answers as the whole world's cast does, to the bit: the same hits, the same
// distances, in the same order, through a crowd of other shapes.
TEST(PhysicsRaycast, TaggedCastsMatchTheWorldsCastFilteredByTag) {
    ::Test::TestWorld t;
    for (int i = 0; i < 40; ++i) {
        const float x = static_cast<float>(i % 8) * 0.7f, z = static_cast<float>(i / 8) * 0.9f;
        // Each piece at a height of its own, so no two hits tie.
        Node* n = i % 3 == 0 ? Box("Piece", {x, static_cast<float>(i) * 0.13f - 2, z}, {2, 0.5f, 3})
                             : Sphere("Other", {x, 3, z}, 0.6f, i % 2 == 0);
        if (i % 3 == 0) n->SetTag("Ground");
        n->SetEulerAngles({0, static_cast<float>(i) * 17, 0});
    }
    FixedSteps(t, 3);
    for (int i = 0; i < 25; ++i) {
        const Vector3 from(static_cast<float>(i % 5) * 1.1f, 10, static_cast<float>(i / 5) * 0.8f);
        std::vector<RaycastHit> tagged, all;
        Physics::RaycastAllWithTag(from, {0, -1, 0}, "Ground", tagged, 30);
        Physics::RaycastAll(from, {0, -1, 0}, all, 30);
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [](const RaycastHit& h) { return !h.node->CompareTag("Ground"); }),
                  all.end());
        ASSERT_EQ(tagged.size(), all.size());
        for (size_t k = 0; k < all.size(); ++k) {
            EXPECT_EQ(tagged[k].collider, all[k].collider);
            EXPECT_EQ(tagged[k].distance, all[k].distance);
        }
    }
}

// ---- limits -----------------------------------------------------------------------------------

// A content file can hold far more colliders than the physics can pile up cheaply.
TEST(PhysicsLimits, CollidersBeyondTheLimitStayOutOfThePhysicsWithOneError) {
    ::Test::TestWorld t;
    const size_t limit = PhysicsWorld::kMaxColliders;
    for (size_t i = 0; i < limit; ++i)
        Box("Box", {static_cast<float>(i % 64) * 2, 0, static_cast<float>(i / 64) * 2});
    Node* over = Box("Over", {0, 10, 0});
    Box("FurtherOver", {0, 20, 0});
    PhysicsWorld& physics = PhysicsWorld::Current();
    EXPECT_EQ(physics.colliderCount(), limit);
    EXPECT_EQ(physics.bullet().getNumCollisionObjects(), static_cast<int>(limit));
    EXPECT_EQ(t.log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(t.log().Contains(LogLevel::Error, "\"Over\" and any after it stay out"));
    FixedSteps(t, 2);
    EXPECT_FALSE(Physics::Raycast({0, 15, 0}, {0, 1, 0}));  // the refused ones are not there
    // One in the world leaving makes no room for a refused one by itself, and harms nothing.
    Destroy(over);
    FixedSteps(t, 1);
    EXPECT_EQ(physics.colliderCount(), limit);
}

// ---- lifetime ---------------------------------------------------------------------------------

TEST(PhysicsLifetime, DestroyingOrDeactivatingANodeRemovesItsBodies) {
    ::Test::TestWorld t;
    Node* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Node* crate = Box("Crate", {0, 3, 0});
    crate->AddComponent<Rigidbody>();
    PhysicsWorld& physics = PhysicsWorld::Current();
    EXPECT_EQ(physics.colliderCount(), 2u);

    crate->SetActive(false);
    EXPECT_EQ(physics.colliderCount(), 1u);
    crate->SetActive(true);
    EXPECT_EQ(physics.colliderCount(), 2u);

    Destroy(crate);
    FixedSteps(t, 1);
    EXPECT_EQ(physics.colliderCount(), 1u);
    EXPECT_EQ(physics.bullet().getNumCollisionObjects(), 1);

    // Removing a component alone also takes its body away.
    DestroyImmediate(floor->GetComponent<BoxCollider>());
    EXPECT_EQ(physics.bullet().getNumCollisionObjects(), 0);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
}

TEST(PhysicsLifetime, BodyClaimsItsNodesColliderInEitherOrderAndLetsGoWhenRemoved) {
    ::Test::TestWorld t;
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    for (bool bodyFirst : {false, true}) {
        SCOPED_TRACE(bodyFirst);
        Node* crate = World::Current().CreateNode("Crate");
        crate->SetPosition({0, 3, 0});
        Rigidbody* body = bodyFirst ? crate->AddComponent<Rigidbody>() : nullptr;
        auto* first = crate->AddComponent<BoxCollider>();
        auto* second = crate->AddComponent<SphereCollider>();
        if (!bodyFirst) body = crate->AddComponent<Rigidbody>();
        EXPECT_EQ(body->collider(), first);
        EXPECT_EQ(second->attachedRigidbody(), nullptr);

        // The first collider gone, the body moves the next one.
        first->SetEnabled(false);
        EXPECT_EQ(body->collider(), second);
        FixedSteps(t, 10);
        EXPECT_LT(crate->position().y, 3.0f);

        // The body gone, the collider stays where the node is and follows it.
        DestroyImmediate(body);
        EXPECT_EQ(second->attachedRigidbody(), nullptr);
        const float y = crate->position().y;
        FixedSteps(t, 10);
        EXPECT_FLOAT_EQ(crate->position().y, y);
        crate->SetPosition({0, 10, 0});
        FixedSteps(t, 1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.node, crate);
        EXPECT_NEAR(hit.distance, 9.5f, 1e-2f);
        DestroyImmediate(crate);
    }
}

TEST(PhysicsLifetime, ComponentsReadTheirSettingsFromDesignerData) {
    ::Test::TestWorld t;
    auto make = [](std::string_view type, const Json& fields) {
        const ComponentType* info = TypeRegistry::FindComponent(type);
        EXPECT_NE(info, nullptr) << type;
        auto component = info->create();
        ReadContext ctx("test.json");
        EXPECT_TRUE(ReadFields(*info, info->toObject(component.get()), fields, ctx)) << type;
        return component;
    };
    Node* gate = World::Current().CreateNode("Gate");
    gate->AttachComponent(
        make("BoxCollider", {{"size", {2, 4, 6}}, {"center", {0, 0, 10}}, {"isTrigger", true}}));
    Node* ball = World::Current().CreateNode("Ball");
    ball->SetPosition({0, 0, 30});
    ball->AttachComponent(make("SphereCollider", {{"radius", 2}}));
    ball->AttachComponent(make("Rigidbody", {{"isKinematic", true},
                                             {"mass", 5},
                                             {"useGravity", false},
                                             {"collisionDetectionMode", "Discrete"}}));

    const auto hits = AllHits({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Gate", "Ball"}));
    EXPECT_NEAR(hits[0].distance, 7.0f, 1e-3f);
    EXPECT_TRUE(hits[0].collider->isTrigger());
    EXPECT_NEAR(hits[1].distance, 28.0f, 1e-2f);
    ASSERT_NE(hits[1].rigidbody, nullptr);
    EXPECT_TRUE(hits[1].rigidbody->isKinematic());
    EXPECT_FLOAT_EQ(hits[1].rigidbody->mass(), 5.0f);
}

// ---- triggers ---------------------------------------------------------------------------------

TEST(PhysicsTriggers, MovingColliderEnteringStaticTriggerFiresOnceForBothNodes) {
    ::Test::TestWorld t;
    Node* gate = Box("Gate", {0, 0, 10}, {4, 4, 1}, /*trigger=*/true);
    auto* gateLog = gate->AddComponent<TriggerLog>();
    Node* ground =
        Box("Ground", {0, -2.3f, 10}, {10, 1, 30});  // overlaps the gate: static pairs never fire
    auto* groundLog = ground->AddComponent<TriggerLog>();
    Node* car = Sphere("Car", {0, 0, 0}, 0.5f);
    auto* carLog = car->AddComponent<TriggerLog>();
    auto* carLog2 = car->AddComponent<TriggerLog>();  // every component of the node hears it

    for (int i = 0; i < 40; ++i) {  // drive through the gate at 1 unit per step
        car->Translate({0, 0, 0.5f});
        FixedSteps(t, 1);
    }
    EXPECT_EQ(gateLog->entered, (std::vector<std::string>{"Car"}));
    EXPECT_EQ(carLog->entered, (std::vector<std::string>{"Gate"}));
    EXPECT_EQ(carLog2->entered, (std::vector<std::string>{"Gate"}));
    EXPECT_TRUE(groundLog->entered.empty());

    // Back through it: a new overlap, a new event.
    car->SetPosition({0, 0, 10});
    FixedSteps(t, 1);
    EXPECT_EQ(gateLog->entered.size(), 2u);
    EXPECT_EQ(carLog->entered.size(), 2u);
}

TEST(PhysicsTriggers, StayingInsideFiresNothingMoreAndDisablingEndsTheOverlap) {
    ::Test::TestWorld t;
    Node* zone = Sphere("Zone", {0, 0, 0}, 3, /*trigger=*/true);
    auto* zoneLog = zone->AddComponent<TriggerLog>();
    Node* gem = Box("Gem", {10, 0, 0});
    auto* gemCollider = gem->GetComponent<BoxCollider>();
    auto* body = gem->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);

    gem->SetPosition({1, 0, 0});
    FixedSteps(t, 1);
    for (int i = 0; i < 10; ++i) {  // wanders about inside, then rests there
        gem->Translate({i % 2 ? 0.1f : -0.1f, 0, 0});
        FixedSteps(t, 1);
    }
    FixedSteps(t, 5);
    EXPECT_EQ(zoneLog->entered, (std::vector<std::string>{"Gem"}));
    EXPECT_TRUE(PhysicsWorld::Current().triggers().IsOverlapping(
        zone->GetComponent<Collider>()->handle(), gemCollider->handle()));

    gemCollider->SetEnabled(false);
    FixedSteps(t, 1);
    EXPECT_EQ(PhysicsWorld::Current().triggers().overlapCount(), 0u);
    gemCollider->SetEnabled(true);
    FixedSteps(t, 1);
    EXPECT_EQ(zoneLog->entered.size(), 2u);

    // Switching the gem to a solid keeps the overlap: nothing fires again.
    gemCollider->SetIsTrigger(false);
    gem->Translate({0.1f, 0, 0});
    FixedSteps(t, 2);
    EXPECT_EQ(zoneLog->entered.size(), 2u);
}

TEST(PhysicsTriggers, OverlapsKeptAcrossQuietStepsEndWhenOneLeavesAndAnotherPartsAtOnce) {
    ::Test::TestWorld t;
    Node* zone = Sphere("Zone", {0, 0, 0}, 3, /*trigger=*/true);
    auto* zoneLog = zone->AddComponent<TriggerLog>();
    std::vector<Node*> gems;
    for (const char* name : {"A", "B"}) {
        Node* gem = Box(name, {10, 0, 0});
        gem->AddComponent<Rigidbody>()->SetIsKinematic(true);
        gems.push_back(gem);
    }
    gems[0]->SetPosition({1, 0, 0});
    gems[1]->SetPosition({-1, 0, 0});
    FixedSteps(t, 10);  // both rest inside: many steps with nothing new
    std::sort(zoneLog->entered.begin(), zoneLog->entered.end());  // same step: in handle order
    EXPECT_EQ(zoneLog->entered, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(PhysicsWorld::Current().triggers().overlapCount(), 2u);

    // A leaves the world while B moves out in the same step: no overlap may linger.
    gems[0]->GetComponent<Collider>()->SetEnabled(false);
    gems[1]->SetPosition({-10, 0, 0});
    FixedSteps(t, 1);
    EXPECT_EQ(PhysicsWorld::Current().triggers().overlapCount(), 0u);
    gems[1]->SetPosition({-1, 0, 0});
    FixedSteps(t, 1);
    EXPECT_EQ(zoneLog->entered, (std::vector<std::string>{"A", "B", "B"}));
}

TEST(PhysicsTriggers, ManyOverlapsBeginInJoinOrderAndEachEndsAlone) {
    ::Test::TestWorld t;
    Node* zone = Box("Zone", {0, 0, 0}, {40, 4, 4}, /*trigger=*/true);
    auto* zoneLog = zone->AddComponent<TriggerLog>();
    auto* zoneCollider = zone->GetComponent<Collider>();
    const auto overlaps = [] { return PhysicsWorld::Current().triggers().overlapCount(); };
    std::vector<Node*> gems;
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) {
        names.push_back("G" + std::to_string(i));
        Node* gem = Box(names.back(), {-15 + i * 0.5f, 20, 0}, {0.4f, 0.4f, 0.4f});
        gem->AddComponent<Rigidbody>()->SetIsKinematic(true);
        gems.push_back(gem);
    }
    // Last first, each gem comes to rest just above the zone, near enough for a contact that
    // touches nothing yet; then all sink in at once.
    for (size_t i = gems.size(); i-- > 0;) {
        gems[i]->SetPosition(gems[i]->position() - Vector3(0, 20 - 2.23f, 0));
        FixedSteps(t, 1);
    }
    EXPECT_TRUE(zoneLog->entered.empty());
    for (Node* gem : gems) gem->Translate({0, -2.23f, 0});
    FixedSteps(t, 1);
    EXPECT_EQ(zoneLog->entered, names);  // one step's enters in the order the gems came in
    EXPECT_EQ(overlaps(), gems.size());

    // A third leave the world in one step: only the rest overlap still.
    for (size_t i = 0; i < gems.size(); i += 3)
        gems[i]->GetComponent<Collider>()->SetEnabled(false);
    FixedSteps(t, 1);
    EXPECT_EQ(overlaps(), gems.size() - gems.size() / 3);
    for (size_t i = 0; i < gems.size(); ++i)
        EXPECT_EQ(PhysicsWorld::Current().triggers().IsOverlapping(
                      zoneCollider->handle(), gems[i]->GetComponent<Collider>()->handle()),
                  i % 3 != 0)
            << names[i];

    // Back, each that left enters once more; the ones that stayed do not.
    for (size_t i = 0; i < gems.size(); i += 3) gems[i]->GetComponent<Collider>()->SetEnabled(true);
    FixedSteps(t, 2);
    EXPECT_EQ(zoneLog->entered.size(), names.size() + names.size() / 3);
    EXPECT_EQ(overlaps(), gems.size());
    // The zone leaving ends every one of its overlaps.
    zoneCollider->SetEnabled(false);
    EXPECT_EQ(overlaps(), 0u);
}

TEST(PhysicsTriggers, SwitchingBetweenTriggerAndSolidAtRunTime) {
    ::Test::TestWorld t;
    Node* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, /*trigger=*/true);
    Node* crate = Box("Crate", {0, 2, 0});
    crate->AddComponent<Rigidbody>();
    FixedSteps(t, 100);  // falls through the trigger floor
    EXPECT_LT(crate->position().y, -1.0f);

    floor->GetComponent<Collider>()->SetIsTrigger(false);
    crate->SetPosition({0, 2, 0});
    crate->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    FixedSteps(t, 100);  // now it lands
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
}

TEST(PhysicsTriggers, NewTriggerAroundAShapeAtRestFiresOnceButStaticPairsNever) {
    ::Test::TestWorld t;
    Node* car = Box("Car", {0, 0, 0});
    car->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* carLog = car->AddComponent<TriggerLog>();
    Node* rock = Box("Rock", {20, 0, 0});  // static, never moves
    auto* rockLog = rock->AddComponent<TriggerLog>();
    FixedSteps(t, 10);  // both at rest and asleep

    Node* zone = Sphere("Zone", {0, 0, 0}, 2, /*trigger=*/true);
    auto* zoneLog = zone->AddComponent<TriggerLog>();
    Node* mine = Sphere("Mine", {20, 0, 0}, 2, /*trigger=*/true);
    auto* mineLog = mine->AddComponent<TriggerLog>();
    FixedSteps(t, 10);
    EXPECT_EQ(zoneLog->entered, (std::vector<std::string>{"Car"}));
    EXPECT_EQ(carLog->entered, (std::vector<std::string>{"Zone"}));
    EXPECT_TRUE(mineLog->entered.empty());
    EXPECT_TRUE(rockLog->entered.empty());
}

TEST(PhysicsTriggers, KinematicTriggersAtRestMeetOnlyWhatMovesUntilTheyMoveThemselves) {
    // A wall of trigger bricks: held by kinematic bodies, touching each other, the wall's own
    // trigger and the ground.
    ::Test::TestWorld t;
    Node* zone = Box("Zone", {0, 0, 0}, {6, 2, 2}, /*trigger=*/true);
    auto* zoneLog = zone->AddComponent<TriggerLog>();
    Box("Ground", {0, -0.9f, 0}, {20, 1, 20});
    std::vector<Node*> bricks;
    std::vector<TriggerLog*> logs;
    for (auto [name, x] : {std::pair{"A", -0.45f}, std::pair{"B", 0.45f}}) {
        bricks.push_back(Box(name, {x, 0, 0}, {1, 1, 1}, /*trigger=*/true));
        bricks.back()->AddComponent<Rigidbody>()->SetIsKinematic(true);
        logs.push_back(bricks.back()->AddComponent<TriggerLog>());
    }
    FixedSteps(t, 1);
    EXPECT_TRUE(zoneLog->entered.empty());
    EXPECT_TRUE(logs[0]->entered.empty());
    EXPECT_TRUE(logs[1]->entered.empty());

    // A brick that moves, even a hair and just after it came in, meets all it overlaps.
    bricks[1]->Translate({0.001f, 0, 0});
    FixedSteps(t, 1);
    std::vector<std::string> met = logs[1]->entered;
    std::sort(met.begin(), met.end());
    EXPECT_EQ(met, (std::vector<std::string>{"A", "Ground", "Zone"}));
    EXPECT_EQ(zoneLog->entered, (std::vector<std::string>{"B"}));
    // From its first move on it is a kinematic body with the speed of its node.
    EXPECT_NEAR(bricks[1]->GetComponent<Rigidbody>()->velocity().x, 0.001f / 0.02f, 1e-4f);
    EXPECT_EQ(bricks[0]->GetComponent<Rigidbody>()->velocity(), Vector3(0));

    // What moves into a brick at rest is met by it.
    Node* car = Sphere("Car", {-20, 0.2f, 0}, 0.3f);
    car->SetPosition({-0.6f, 0.2f, 0});
    FixedSteps(t, 1);
    EXPECT_EQ(logs[0]->entered, (std::vector<std::string>{"B", "Car"}));
}

TEST(PhysicsTriggers, AThrowingReceiverIsLoggedAndTheOthersStillHear) {
    struct Thrower final : Component {
        void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
    };
    ::Test::TestWorld t;
    Node* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
    gate->AddComponent<Thrower>();
    auto* gateLog = gate->AddComponent<TriggerLog>();
    Node* car = Sphere("Car", {10, 0, 0}, 0.5f);
    auto* carLog = car->AddComponent<TriggerLog>();
    car->SetPosition({0, 0, 0});
    FixedSteps(t, 1);
    EXPECT_EQ(gateLog->entered, (std::vector<std::string>{"Car"}));
    EXPECT_EQ(carLog->entered, (std::vector<std::string>{"Gate"}));
    EXPECT_TRUE(t.log().Contains("OnTriggerEnter"));
}

TEST(PhysicsTriggers, TwoTriggersMeetingBothHearItOnce) {
    ::Test::TestWorld t;
    Node* a = Sphere("A", {-5, 0, 0}, 1, true);
    Node* b = Box("B", {5, 0, 0}, {1, 1, 1}, true);
    auto* aLog = a->AddComponent<TriggerLog>();
    auto* bLog = b->AddComponent<TriggerLog>();
    for (int i = 0; i < 20; ++i) {
        a->Translate({0.25f, 0, 0});
        b->Translate({-0.25f, 0, 0});
        FixedSteps(t, 1);
    }
    EXPECT_EQ(aLog->entered, (std::vector<std::string>{"B"}));
    EXPECT_EQ(bLog->entered, (std::vector<std::string>{"A"}));
}

TEST(PhysicsTriggers, ReceiverDestroyingTheOtherColliderIsSafe) {
    struct Eater final : Component {
        int eaten = 0;
        void OnTriggerEnter(Collider& other) override {
            ++eaten;
            DestroyImmediate(other.node());
        }
    };
    ::Test::TestWorld t;
    Node* mouth = Box("Mouth", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
    auto* eater = mouth->AddComponent<Eater>();
    for (int i = 0; i < 3; ++i) {
        Node* crumb = Sphere("Crumb", {5, 0, 0}, 0.2f);
        crumb->AddComponent<TriggerLog>();
        crumb->SetPosition({0.1f * static_cast<float>(i), 0, 0});
    }
    FixedSteps(t, 2);
    EXPECT_EQ(eater->eaten, 3);
    EXPECT_EQ(PhysicsWorld::Current().colliderCount(), 1u);

    // A receiver may take its own node away too; the other side still hears the enter.
    struct SelfDestruct final : Component {
        void OnTriggerEnter(Collider&) override { DestroyImmediate(node()); }
    };
    Node* bomb = Sphere("Bomb", {0, 0, 20}, 0.5f, true);
    bomb->AddComponent<SelfDestruct>();
    bomb->AddComponent<SelfDestruct>();
    Node* walker = Sphere("Walker", {0, 0, 30}, 0.5f);
    auto* walkerLog = walker->AddComponent<TriggerLog>();
    walker->SetPosition({0, 0, 20.5f});
    FixedSteps(t, 2);
    EXPECT_EQ(walkerLog->entered, (std::vector<std::string>{"Bomb"}));
}

// ---- bodies -----------------------------------------------------------------------------------

TEST(PhysicsBodies, DynamicBoxFallsAndRestsOnSolidFloor) {
    ::Test::TestWorld t;
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Node* crate = Box("Crate", {0, 5, 0});
    auto* body = crate->AddComponent<Rigidbody>();
    EXPECT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), body);

    FixedSteps(t, 10);
    EXPECT_LT(crate->position().y, 5.0f);  // written back while falling
    EXPECT_LT(body->velocity().y, -1.0f);

    FixedSteps(t, 250);  // 5 s: long enough to land, settle and fall asleep
    EXPECT_NEAR(crate->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate->position().x, 0.0f, 0.02f);
    EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 0.05f);
    EXPECT_TRUE(body->IsSleeping());

    RaycastHit hit;  // the body's collider is where its node is
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.03f);
}

TEST(PhysicsBodies, DynamicBodyMovedByCodeIsTeleported) {
    ::Test::TestWorld t;
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Node* crate = Box("Crate", {0, 0.5f, 0});
    auto* body = crate->AddComponent<Rigidbody>();
    FixedSteps(t, 150);  // resting for 3 s: asleep
    ASSERT_TRUE(body->IsSleeping());
    crate->SetPosition({0, 4, 0});  // woken and dropped from there
    FixedSteps(t, 5);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_LT(crate->position().y, 4.0f);
    EXPECT_GT(crate->position().y, 3.0f);
    FixedSteps(t, 150);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.02f);
}

TEST(PhysicsBodies, VelocityChangeAppliesOnce) {
    ::Test::TestWorld t;
    Node* puck = Sphere("Puck", {0, 0, 0}, 0.5f);
    auto* body = puck->AddComponent<Rigidbody>();
    body->SetUseGravity(false);

    body->AddForce({3, 0, 4}, ForceMode::VelocityChange);
    EXPECT_NEAR(body->velocity().z, 4.0f, 1e-5f);  // at once
    FixedSteps(t, 50);                             // 1 s
    EXPECT_NEAR(body->velocity().x, 3.0f, 1e-4f);  // not applied again
    EXPECT_NEAR(body->velocity().z, 4.0f, 1e-4f);
    EXPECT_NEAR(puck->position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(puck->position().z, 4.0f, 1e-3f);

    // With gravity: the change once, gravity every step.
    body->SetUseGravity(true);
    body->AddForce({0, 8, 0}, ForceMode::VelocityChange);
    FixedSteps(t, 25);  // 0.5 s
    EXPECT_NEAR(body->velocity().y, 8.0f - 9.81f * 0.5f, 1e-3f);
    EXPECT_NEAR(body->velocity().x, 3.0f, 1e-4f);

    // An impulse divides by the mass.
    body->SetMass(2);
    const float before = body->velocity().x;
    body->AddForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body->velocity().x, before + 2.0f, 1e-4f);
}

TEST(PhysicsBodies, KinematicBrickTurnsDynamicAndSolidWhenKnockedOut) {
    ::Test::TestWorld t;
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    Node* wall = World::Current().CreateNode("Wall");
    Node* bricks = World::Current().CreateNode("Bricks", wall);
    Node* brick = Box("Brick", {0, 3, 0}, {1, 0.5f, 0.5f}, /*trigger=*/true);
    brick->SetParent(bricks);
    auto* body = brick->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    FixedSteps(t, 20);
    EXPECT_NEAR(brick->position().y, 3.0f, 1e-5f);  // kinematic: held where it is

    body->SetIsKinematic(false);
    brick->GetComponent<Collider>()->SetIsTrigger(false);
    body->AddForce({0, 8, 4}, ForceMode::VelocityChange);
    brick->SetParent(wall->parent());  // out of the group, world position kept
    FixedSteps(t, 10);
    EXPECT_GT(brick->position().y, 3.0f);  // flying up and forward
    EXPECT_GT(brick->position().z, 0.5f);
    FixedSteps(t, 300);
    EXPECT_NEAR(brick->position().y, 0.25f, 0.05f);  // landed on the floor, lying flat
}
