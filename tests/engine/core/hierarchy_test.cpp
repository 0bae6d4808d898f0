/*
 * Tests the node tree: Euler angles and quaternions, local and world poses, cached matrices,
 * parenting, sibling order, lookups and scene membership. Poses are checked against hand-worked
 * numbers or against a matrix rebuilt from the local transforms up the parent chain. Lookup tests
 * hang small marker components on a tree and compare what searches return for active and inactive
 * nodes. The scene tests follow nodes as scenes are swapped, covering persistent roots and
 * components that wait for their scene to go live.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "tests/support/test_world.h"

using namespace Engine;

namespace {

// The tolerance is absolute and applies to each axis on its own, so angle checks, which carry
// larger rounding errors, pass a wider one.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation, whichever sign the quaternion carries.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, so a
    // magnitude of 1 means no difference.
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f);
}

struct EulerCase {
    Vector3 degrees;
    Vector3 point;  // where the rotation takes (1, 2, 3)
};

TEST(Euler, RotatesZThenXThenY) {
    // Three different values, so that a swapped axis or a wrong sign changes the result.
    const Vector3 p(1, 2, 3);
    const EulerCase cases[] = {
        {{0, 90, 0}, {3, 2, -1}},
        {{90, 0, 0}, {1, -3, 2}},
        {{0, 0, 90}, {-2, 1, 3}},
        // z first: (1,2,3) -> (-2,1,3); then x 90: (-2,-3,1); then y 90: (1,-3,2).
        {{90, 90, 90}, {1, -3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees.x << "," << c.degrees.y << "," << c.degrees.z);
        ExpectNear(QuaternionFromEuler(c.degrees) * p, c.point);
    }
}

TEST(Euler, RoundTripsInTheCanonicalRange) {
    // These come back number for number because x stays less than 90 degrees from level (300
    // stands for -60) while y and z lie from 0 up to 360. Outside that range another triple may
    // describe the same rotation.
    const Vector3 cases[] = {{0, 0, 0},    {10, 20, 30},   {45, 200, 300}, {300, 10, 170},
                             {80, 359, 1}, {280, 90, 270}, {0, 180, 0},    {30, 0, 359}};
    for (const auto& d : cases) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
        ExpectNear(EulerFromQuaternion(QuaternionFromEuler(d)), d, 2e-3f);
    }
}

TEST(Euler, OtherAnglesComeBackAsTheSameRotation) {
    // None of these has to return as written. {120, 30, 40} is the same rotation as {60, 210,
    // 220}, negative angles and 720 wrap into range, and at x of 90 or 270 the y and z turns share
    // an axis, so many pairs of them fit.
    const Vector3 cases[] = {
        {120, 30, 40}, {-30, -60, -90}, {90, 45, 30}, {270, 10, 20}, {720, 0, 0}};
    for (const auto& d : cases) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
        const Vector3 back = EulerFromQuaternion(QuaternionFromEuler(d));
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // Rotations are compared, not angles, since a different triple is a correct answer here.
        ExpectSameRotation(QuaternionFromEuler(back), QuaternionFromEuler(d));
    }
}

TEST(Transform, SetParentKeepsOrResetsTheWorldPose) {
    ::Test::TestWorld tw;
    Node* parent = tw.world().CreateNode("Parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    Node* a = tw.world().CreateNode("A");
    a->SetLocalPosition({10, 0, 4});
    a->SetLocalEulerAngles({0, 90, 0});
    Node* b = tw.world().CreateNode("B");
    b->SetLocalPosition({10, 0, 4});

    // Keeping the world pose means working out new local values through the parent's inverse. Both
    // nodes are turned by 90 degrees about y, so the local rotation becomes the identity, and the
    // parent's scale of 2 leaves a local scale of 0.5.
    a->SetParent(parent, true);
    ExpectNear(a->position(), {10, 0, 4});
    ExpectSameRotation(a->rotation(), QuaternionFromEuler({0, 90, 0}));
    ExpectSameRotation(a->localRotation(), Quaternion(1, 0, 0, 0));
    // 4 units along world +z is 2 local units along the parent's -x.
    ExpectNear(a->localPosition(), {-2, 0, 0});
    ExpectNear(a->localScale(), {0.5f, 0.5f, 0.5f});
    ExpectNear(a->lossyScale(), {1, 1, 1});

    // Without keeping the world pose, the local values stay and the node jumps. (10, 0, 4) is
    // scaled to (20, 0, 8), turned about y to (8, 0, -20), then shifted by the parent's (10, 0, 0)
    // to (18, 0, -20).
    b->SetParent(parent, false);
    ExpectNear(b->localPosition(), {10, 0, 4});
    ExpectNear(b->position(), parent->TransformPoint({10, 0, 4}));
    ExpectNear(b->position(), {18, 0, -20});

    // Moving the parent moves the children; back to the root keeps the world pose.
    parent->SetPosition({0, 5, 0});
    // The parent went from (10, 0, 0) to (0, 5, 0), so the child shifts by (-10, 5, 0) from (10,
    // 0, 4).
    ExpectNear(a->position(), {0, 5, 4});
    a->SetParent(nullptr, true);
    ExpectNear(a->position(), {0, 5, 4});
    EXPECT_EQ(a->parent(), nullptr);
    // A node without a parent must be listed among the scene's roots again, or the scene could not
    // find it by name.
    EXPECT_EQ(tw.world().activeScene().Find("A"), a);
}

TEST(Transform, WorldSettersOnANestedNode) {
    ::Test::TestWorld tw;
    Node* p = tw.world().CreateNode("P");
    p->SetLocalPosition({1, 2, 3});
    p->SetLocalEulerAngles({0, 0, 90});
    Node* c = tw.world().CreateNode("C", p);
    // World setters have to convert through the parent, here moved and turned by 90 degrees about
    // z. The position is read after the rotation is set, which shows that turning a node does not
    // shift it.
    c->SetPosition({5, 5, 5});
    c->SetEulerAngles({10, 20, 30});
    ExpectNear(c->position(), {5, 5, 5});
    ExpectNear(c->eulerAngles(), {10, 20, 30}, 2e-3f);
    // Going out to world space and back must return the same point, which ties the two transforms
    // together as inverses.
    ExpectNear(c->InverseTransformPoint(c->TransformPoint({1, 2, 3})), {1, 2, 3});
    ExpectNear(c->forward(), QuaternionFromEuler({10, 20, 30}) * kForward);
}

// The world matrix from the local transforms up the chain, the textbook way.
Matrix4x4 ChainMatrix(const Node* n) {
    // Starts as the identity and gains each ancestor's matrix on the left, so the root's transform
    // ends up outermost and is applied last to a point.
    Matrix4x4 m(1.0f);
    for (; n; n = n->parent())
        m = glm::translate(Matrix4x4(1.0f), n->localPosition()) *
            glm::mat4_cast(n->localRotation()) * glm::scale(Matrix4x4(1.0f), n->localScale()) * m;
    return m;
}

void ExpectNear(const Matrix4x4& a, const Matrix4x4& b) {
    // GLM indexes a matrix by column first, so a failure prints column, then row.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << c << "," << r;
}

// The world matrices and their inverse are kept between reads; every change that moves a node
// must reach its cached copies and those of everything below it.
TEST(Transform, CachedMatricesFollowEveryChangeAbove) {
    // top, mid and leaf form one line of descent, while other is a separate root that serves as a
    // new parent.
    struct Chain {
        Node *top, *mid, *leaf, *other;
    };
    struct Case {
        const char* name;
        // A plain function pointer is enough because the changes capture nothing: all they touch
        // comes in through the Chain.
        void (*change)(Chain&);
    };
    const Case cases[] = {
        {"top moved",
         [](Chain& c) {
             c.top->SetLocalPosition({4, -2, 7});
         }},
        {"mid rotated",
         [](Chain& c) {
             c.mid->SetLocalEulerAngles({30, 60, 10});
         }},
        {"top scaled",
         [](Chain& c) {
             c.top->SetLocalScale({3, 0.5f, 2});
         }},
        {"leaf moved by a world setter",
         [](Chain& c) {
             c.leaf->SetPosition({1, 2, 3});
         }},
        {"reparented keeping its local pose", [](Chain& c) { c.leaf->SetParent(c.other, false); }},
        {"reparented keeping its world pose", [](Chain& c) { c.leaf->SetParent(c.other, true); }},
        {"reparented, then the new parent moved",
         [](Chain& c) {
             // After the move the leaf depends on a different parent, so a change to that parent
             // must now reach it.
             c.leaf->SetParent(c.other, false);
             c.other->Translate({0, 5, 0});
         }},
        {"top given the pose it holds, then mid moved",
         [](Chain& c) {
             // These are exactly the values set up below. A setter may skip work when nothing
             // changes, but the move of mid that follows must still reach the leaf.
             c.top->SetLocalPosition({1, 0, 0});
             c.top->SetLocalEulerAngles({0, 45, 0});
             c.mid->SetLocalPosition({0, -1, 0});
         }},
        {"top moved after the leaf's world setter read its parents' inverse",
         [](Chain& c) {
             // Setting a world position needs the inverse of the parent's matrix. If that inverse
             // stayed cached when top moves next, the second call would place the leaf by the old
             // pose and miss (1, 2, 3).
             c.leaf->SetPosition({1, 2, 3});
             c.top->SetLocalPosition({-6, 0, 1});
             c.leaf->SetPosition({1, 2, 3});
             ExpectNear(c.leaf->position(), {1, 2, 3});
         }},
    };
    for (const Case& k : cases) {
        // Each case builds its own world and tree, so no change carries over into the next.
        SCOPED_TRACE(k.name);
        ::Test::TestWorld tw;
        // mid and leaf start as null because each needs its parent to exist first.
        Chain c{tw.world().CreateNode("Top"), nullptr, nullptr, tw.world().CreateNode("Other")};
        c.mid = tw.world().CreateNode("Mid", c.top);
        c.leaf = tw.world().CreateNode("Leaf", c.mid);
        c.top->SetLocalPosition({1, 0, 0});
        c.top->SetLocalEulerAngles({0, 45, 0});
        c.mid->SetLocalPosition({0, 2, 0});
        c.mid->SetLocalScale({2, 2, 2});
        c.leaf->SetLocalPosition({0, 0, 3});
        c.other->SetLocalPosition({-3, 1, 0});
        c.other->SetLocalEulerAngles({0, 0, 90});
        // Reading the inverse of every node fills the caches before the change. Without this there
        // would be no stale copy for the checks to catch.
        for (Node* n : {c.top, c.mid, c.leaf, c.other}) (void)n->worldToLocalMatrix();

        k.change(c);
        // The position first: read alone, it is worked out from the parent's matrix.
        ExpectNear(c.leaf->position(), Vector3(ChainMatrix(c.leaf)[3]));
        ExpectNear(c.leaf->localToWorldMatrix(), ChainMatrix(c.leaf));
        // The expected inverse is computed afresh from the rebuilt chain, so it shares nothing
        // with the cached one.
        ExpectNear(c.leaf->worldToLocalMatrix(), glm::inverse(ChainMatrix(c.leaf)));
    }
}

TEST(Hierarchy, SetParentRefusesACycle) {
    ::Test::TestWorld tw;
    Node* a = tw.world().CreateNode("A");
    Node* b = tw.world().CreateNode("B", a);
    // Back at the root, b is no longer below a, so a may now go under b.
    b->SetParent(nullptr);
    a->SetParent(b);
    // A node cannot be its own parent. The call is refused and a stays under b.
    a->SetParent(a);
    EXPECT_EQ(a->parent(), b);
    // This would close a loop, since a is b's child, and walks up the parents would never end. b
    // keeps its place at the root and an error is logged.
    b->SetParent(a);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "child of its own descendant"));
}

TEST(Hierarchy, ChildrenKeepTheirOrder) {
    ::Test::TestWorld tw;
    Node* root = tw.world().CreateNode("Root");
    Node* x = tw.world().CreateNode("X", root);
    Node* y = tw.world().CreateNode("Y", root);
    Node* z = tw.world().CreateNode("Z", root);
    EXPECT_EQ(root->GetChild(1), y);
    // The order goes from X, Y, Z to Z, X, Y, which puts X at index 1; sending X to the end then
    // gives Z, Y, X.
    z->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), z);
    EXPECT_EQ(x->GetSiblingIndex(), 1);
    x->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), x);
    // Three children take indexes 0 to 2, so 3 yields null and an error, not a read past the end.
    EXPECT_EQ(root->GetChild(3), nullptr);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "out of bounds"));
}

struct Marker : Component {
    int id = 0;
};
struct Other : Component {};

TEST(Hierarchy, StructureVersionGrowsOnEveryChangeOfShapeAndOnNothingElse) {
    ::Test::TestWorld tw;
    Node* root = tw.world().CreateNode("Root");
    Node* a = tw.world().CreateNode("A", root);
    Node* b = tw.world().CreateNode("B", root);
    Marker* marker = a->AddComponent<Marker>();
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool changesShape;
    };
    // The cases run in order on one shared tree and build on each other. The first adds C, so once
    // B has moved under A, the root still holds A and C, and making A last is a real reordering.
    const Case cases[] = {
        {"new child", [&] { tw.world().CreateNode("C", root); }, true},
        {"new component", [&] { b->AddComponent<Other>(); }, true},
        {"reparented", [&] { b->SetParent(a); }, true},
        {"reordered", [&] { a->SetAsLastSibling(); }, true},
        {"component destroyed", [&] { DestroyImmediate(marker); }, true},
        {"node destroyed", [&] { DestroyImmediate(b); }, true},
        {"deactivated", [&] { a->SetActive(false); }, false},
        {"moved",
         [&] {
             a->SetLocalPosition({1, 2, 3});
         },
         false},
        {"renamed", [&] { a->SetName("A2"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // The counter is static, shared by all nodes, so it is read again before each change and
        // compared with that value alone.
        const uint64_t before = Node::structureVersion();
        c.apply();
        EXPECT_EQ(Node::structureVersion() != before, c.changesShape);
    }
}

TEST(Hierarchy, FindAndComponentQueriesSeeInactiveNodesOnlyWhenAsked) {
    ::Test::TestWorld tw;
    Node* root = tw.world().CreateNode("Root");
    Node* a = tw.world().CreateNode("A", root);
    Node* b = tw.world().CreateNode("B", a);
    Node* c = tw.world().CreateNode("C", root);
    // Turning a off also makes b inactive in the hierarchy, though b's own flag is untouched.
    a->SetActive(false);
    b->AddComponent<Marker>()->id = 1;
    c->AddComponent<Marker>()->id = 2;
    root->AddComponent<Other>();

    EXPECT_EQ(root->Find("A/B"), b);
    EXPECT_EQ(root->Find("A"), a);
    EXPECT_EQ(root->Find("A/X"), nullptr);
    // A path starts at the node's direct children, so a grandchild is not found by its bare name.
    EXPECT_EQ(root->Find("B"), nullptr);
    EXPECT_EQ(root->Find(""), nullptr);
    // The scene's Find begins its path at a root's name and, like the node's own, also sees
    // inactive nodes.
    EXPECT_EQ(tw.world().activeScene().Find("Root/A/B"), b);
    EXPECT_EQ(tw.world().FindNode("Root/A/B"), nullptr);  // the world only finds active ones
    EXPECT_EQ(tw.world().FindNode("C"), c);

    EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 2);
    // With inactive nodes included, the search goes down A's branch before it turns to C, so the
    // marker on B comes first even though it lies deeper.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true)->id, 1);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    // The starting node is itself inactive, so the default search finds nothing beneath it.
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(b->GetComponentInParent<Other>(), nullptr);
    // GetComponent looks at the node itself and not below it; the root has markers in its subtree
    // but none of its own.
    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(tw.world().FindObjectsOfType<Marker>(true).size(), 2u);
}

// Lookups by a base or an interface must land on the right subobject, also when the interface
// is not the first base, and keep answering right once the answer is remembered.
struct Pressable {
    virtual ~Pressable() = default;
    virtual int Press() = 0;
};
// Carries data as well as virtual functions, so the base that follows it in Knob cannot share its
// address.
struct Counted {
    virtual ~Counted() = default;
    int count = 7;
};
// The three bases lie at different addresses within one object. A lookup that returned the
// component's address unadjusted would call or read through the wrong part.
struct Knob : Marker, Counted, Pressable {
    int Press() override { return ++count; }
};

TEST(Hierarchy, ComponentLookupsThroughBasesAndInterfaces) {
    ::Test::TestWorld tw;
    Node* n = tw.world().CreateNode("N");
    // An unrelated component comes first, so lookups have to pass over one that does not match.
    n->AddComponent<Other>();
    Knob* knob = n->AddComponent<Knob>();
    knob->id = 5;
    // The second round asks the same questions again, now that the answers may come from memory,
    // and must get the same pointers.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(n->GetComponent<Knob>(), knob);
        EXPECT_EQ(n->GetComponent<Marker>(), static_cast<Marker*>(knob));
        EXPECT_EQ(n->GetComponent<Counted>(), static_cast<Counted*>(knob));
        EXPECT_EQ(n->GetComponent<Pressable>(), static_cast<Pressable*>(knob));
        // count starts at 7 and Press raises it before returning it, so the rounds give 8 and 9. A
        // misplaced pointer would not reach this counter.
        EXPECT_EQ(n->GetComponent<Pressable>()->Press(), 8 + round);
        EXPECT_EQ(n->GetComponent<Marker>()->id, 5);
    }
    std::vector<Marker*> markers;
    n->GetComponents(markers);
    EXPECT_EQ(markers, std::vector<Marker*>{knob});
    // A component of another type gives null, and so does a null input, so callers can pass on the
    // result of a lookup without checking it first.
    EXPECT_EQ(ComponentAs<Knob>(n->GetComponent<Other>()), nullptr);
    EXPECT_EQ(ComponentAs<Knob>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(Scenes, TagsAndPersistentRoots) {
    ::Test::TestWorld tw;
    Node* player = tw.world().CreateNode("Player");
    player->SetTag("Player");
    Node* hidden = tw.world().CreateNode("Hidden");
    hidden->SetTag("Player");
    hidden->SetActive(false);
    Node* manager = tw.world().CreateNode("Managers");
    Node* child = tw.world().CreateNode("Audio", manager);
    // Both nodes carry the tag, but the hidden one is inactive, so tag searches see just the
    // other.
    EXPECT_EQ(tw.world().FindWithTag("Player"), player);
    EXPECT_EQ(tw.world().FindNodesWithTag("Player").size(), 1u);
    EXPECT_EQ(tw.world().FindWithTag("Nobody"), nullptr);

    tw.world().DontDestroyOnLoad(child);  // takes its root along
    EXPECT_EQ(manager->scene(), &tw.world().dontDestroyOnLoadScene());
    EXPECT_EQ(child->scene(), &tw.world().dontDestroyOnLoadScene());
    // The scene change destroys Player along with its scene, while the persistent pair stays
    // active and can still be found by path.
    tw.world().SetActiveScene(std::make_unique<Scene>("Next"));
    EXPECT_EQ(tw.world().FindNode("Managers/Audio"), child);
    EXPECT_EQ(tw.world().FindNode("Player"), nullptr);
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST(Scenes, NodesOfASceneNotYetLiveStayAsleep) {
    ::Test::TestWorld tw;
    struct Counter : Component {
        int* awakes;
        explicit Counter(int* a) : awakes(a) {}
        void Awake() override { ++*awakes; }
    };
    int awakes = 0;
    auto scene = std::make_unique<Scene>("Loading");
    Node* n = scene->CreateNode("N");
    // Adding a component normally wakes it at once. Here the scene is not yet the world's active
    // one, so Awake has to wait.
    n->AddComponent<Counter>(&awakes);
    EXPECT_FALSE(n->activeInHierarchy());
    EXPECT_EQ(awakes, 0);
    // Only the unique_ptr moves, not the scene itself, so n stays valid. Going live wakes the
    // waiting component exactly once.
    tw.world().SetActiveScene(std::move(scene));
    EXPECT_EQ(awakes, 1);
    EXPECT_TRUE(n->activeInHierarchy());
}

}  // namespace
