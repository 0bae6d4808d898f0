/*
 * Checks the bounds, camera and colour-tween helpers against values worked out by hand. The bounds
 * tests build small trees of cube nodes and compare the box that comes back with the sides the
 * cubes must have. The camera test picks angles and distances that give round sizes. The tweener
 * tests step the world's clock and read the colour of a material the tweener holds by pointer, so
 * the material is declared first and outlives it. Each test makes its own TestWorld before any
 * node or tweener.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "engine/tween/ease.h"
#include "framework/core/utils/color_tweener.h"
#include "framework/core/utils/d_math.h"
#include "tests/support/test_world.h"

using namespace Engine;
using Utils::DColor;
using Utils::DMath;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Alpha is left out of the comparison. The tolerance is wider than for positions because the
// colours have been through LAB and back.
void ExpectColor(const Color& a, const Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-3f);
    EXPECT_NEAR(a.g, b.g, 1e-3f);
    EXPECT_NEAR(a.b, b.b, 1e-3f);
}

// The parent owns the new node; the pointer returned is only for further setup. A cube's sides
// equal its scale, so scale 2 at x = 2 covers 1 to 3.
Node* Cube(Node* parent, const Vector3& localPos, const Vector3& scale) {
    auto* n = parent->AddChild(std::make_unique<Node>("Cube"));
    n->SetLocalPosition(localPos);
    n->SetLocalScale(scale);
    n->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
    n->AddComponent<MeshRenderer>();
    return n;
}

Node* Empty(::Test::TestWorld& tw, const Vector3& pos) {
    Node* n = tw.world().CreateNode("Model");
    n->SetPosition(pos);
    return n;
}

}  // namespace

// The root covers -0.5 to 0.5 and the first child 1 to 3 in x and -1 to 1 in y and z, which gives
// the expected box. Counting the inactive cube would push max x to 10.5, and counting the particle
// node would pull min y down to -20.5.
TEST(DMathBounds, ModelWithChildrenSkipsInactiveAndParticles) {
    ::Test::TestWorld tw;
    Node* root = Cube(Empty(tw, {0, 0, 0}), {0, 0, 0}, {1, 1, 1});
    Cube(root, {2, 0, 0}, {2, 2, 2});
    Cube(root, {10, 0, 0}, {1, 1, 1})->SetActive(false);
    Node* sparks = Cube(root, {0, -20, 0}, {1, 1, 1});
    sparks->AddComponent<ParticleSystem>();
    for (bool accurate : {false, true}) {
        const Bounds b = DMath::GetBounds(*root, accurate);
        ExpectNear(b.min(), {-0.5f, -1, -1});
        ExpectNear(b.max(), {3, 1, 1});
    }
    // A rotated cube: the local box's corners and the vertices agree for a cube.
    root->SetLocalEulerAngles({0, 45, 0});
    ExpectNear(DMath::GetBounds(*root, true).extents, DMath::GetBounds(*root, false).extents);
}

// With no mesh of its own and no child, the node gives a zero-sized box at its position. Once a
// child exists the node's own point must drop out: the box is centred on 1 + 2 = 3, not stretched
// back to 1. Centring then moves the node by 0 - 3, from 1 to -2.
TEST(DMathBounds, EmptyNodeTakesItsFirstChildsBox) {
    ::Test::TestWorld tw;
    Node* model = Empty(tw, {1, 0, 0});
    EXPECT_EQ(DMath::GetBounds(*model, true).extents, Vector3(0));
    ExpectNear(DMath::GetBounds(*model, true).center, {1, 0, 0});
    Cube(model, {2, 0, 0}, {1, 1, 1});
    const Bounds b = DMath::GetBounds(*model, true);
    ExpectNear(b.center, {3, 0, 0});
    ExpectNear(b.extents, {0.5f, 0.5f, 0.5f});
    // Moving the model so the box's centre sits on the origin.
    ExpectNear(DMath::GetCenteredPosition(*model, {0, 0, 0}), {-2, 0, 0});
}

// The source's scale is multiplied by the target's smallest side over the source's largest. The
// first call gives 2 * 1/2 = 1 on each axis; the second has factor 2/4 = 0.5 and keeps the uneven
// proportions of 1, 3, 4.
TEST(DMathBounds, FitScaleMatchesLargestSideToSmallest) {
    ::Test::TestWorld tw;
    Node* source = Cube(Empty(tw, {}), {0, 0, 0}, {2, 2, 2});
    Node* target = Cube(Empty(tw, {}), {5, 0, 0}, {1, 3, 4});
    ExpectNear(DMath::GetFitScale(*source, *target), {1, 1, 1});
    ExpectNear(DMath::GetFitScale(*target, *source), Vector3(1, 3, 4) * 0.5f);
}

TEST(DMathCamera, PerspectiveViewSizeAndWorldToUi) {
    ::Test::TestWorld tw;
    Node* w = tw.world().CreateNode("WorldCamera");
    w->SetPosition({0, 0, -10});
    auto* world = w->AddComponent<Camera>();
    world->fieldOfView = 90;
    world->SetAspect(2);
    // At 90 degrees the half height equals the distance, so 3 units away the view is 6 high, and
    // aspect 2 makes it 12 wide.
    const Vector2 size = DMath::GetPerspectiveViewSize(*world, 3);
    EXPECT_NEAR(size.y, 6, 1e-4f);
    EXPECT_NEAR(size.x, 12, 1e-4f);

    Node* u = tw.world().CreateNode("UiCamera");
    u->SetPosition({10, 20, -100});
    auto* ui = u->AddComponent<Camera>();
    ui->orthographic = true;
    ui->orthographicSize = 5;
    // The UI view is 5 up and 2.5 across from its centre at (10, 20), so the top-right corner
    // lands on (12.5, 25). A point on the world camera's axis lands on the centre whatever its
    // depth.
    ui->SetAspect(0.5f);
    // At 10 units the view spans +-10 high and +-20 wide: the top-right corner and the centre.
    const Vector2 corner = DMath::WorldToUi({20, 10, 0}, *world, *ui);
    EXPECT_NEAR(corner.x, 12.5f, 1e-3f);
    EXPECT_NEAR(corner.y, 25, 1e-3f);
    const Vector2 centre = DMath::WorldToUi({0, 0, 5}, *world, *ui);
    EXPECT_NEAR(centre.x, 10, 1e-3f);
    EXPECT_NEAR(centre.y, 20, 1e-3f);
}

// Three colours over 3 seconds make three legs of one second, the last leading back to the first
// colour. Each case sits a quarter into its leg, and 3.25 shows that the second round repeats the
// first.
TEST(DColorTweener, LoopsThroughTheColoursInLab) {
    ::Test::TestWorld tw{0.25f};
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    Material m;
    DColor::ColorTweener tweener({red, green, blue}, &m, 3, Ease::InOutQuad, true);
    ExpectColor(m.color, red);
    const float eased = EaseValue(Ease::InOutQuad, 0.25f);
    struct Case {
        double at;
        Color from, to;
    };
    for (const Case& c : {Case{0.25, red, green}, Case{2.25, blue, red}, Case{3.25, red, green}}) {
        // The cases hold absolute times, so each step covers only what is left and the table must
        // stay in rising order.
        tw.StepSeconds(c.at - Time::time());
        ExpectColor(m.color, DColor::LABColor::Lerp(c.from, c.to, eased));
    }
    tweener.Kill();
    const Color held = m.color;
    tw.StepSeconds(1);
    ExpectColor(m.color, held);
}

// Without looping, two colours make one leg that lasts the whole 2 seconds, so one second is the
// halfway mark. The end is compared with blue taken through LAB, as that is the path the tweened
// colour takes.
TEST(DColorTweener, RunsOnceToTheLastColourThenCompletes) {
    ::Test::TestWorld tw{0.25f};
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    Material m;
    int completed = 0;
    {
        DColor::ColorTweener tweener({red, blue}, &m, 2, Ease::Linear, false, [&] { ++completed; });
        tw.StepSeconds(1);
        ExpectColor(m.color, DColor::LABColor::Lerp(red, blue, 0.5f));
        tw.StepSeconds(1.5);
        ExpectColor(m.color, DColor::LABColor(blue).ToColor());
        EXPECT_EQ(completed, 1);
    }
    // A tweener gone before its tween ends takes the tween with it.
    {
        DColor::ColorTweener tweener(
            {red, blue}, &m, 2, Ease::Linear, false, [&] { ++completed; }, true);
    }
    tw.StepSeconds(3);
    EXPECT_EQ(completed, 1);
}
