/*
 * Checks that the different ways to describe and change a rectangle agree: offsets, size, anchored
 * position, node position, scale and parent. Most tests change one of these and read another back,
 * in canvas units or in screen pixels at 1.5 per unit. The last one is a table about remembered
 * results: it measures a child, changes something the child depends on, and expects new numbers
 * without stepping the world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/assets/reflection.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace Engine;

namespace {

class RectTransformTest : public Test::UiFixture {};

TEST_F(RectTransformTest, OffsetsAndSizeRoundTrip) {
    Node* canvas = MakeCanvas();
    Node* n = MakeRect("N", canvas, {0, 0}, {1, 0.5f}, {0.25f, 0.75f}, {0, 0}, {0, 0});
    auto* rt = n->GetComponent<RectTransform>();
    rt->SetOffsetMin({12, 8});
    rt->SetOffsetMax({-4, 16});
    EXPECT_NEAR(rt->offsetMin().x, 12, 1e-4f);
    EXPECT_NEAR(rt->offsetMin().y, 8, 1e-4f);
    EXPECT_NEAR(rt->offsetMax().x, -4, 1e-4f);
    EXPECT_NEAR(rt->offsetMax().y, 16, 1e-4f);
    // Canvas 720 x 1280: the anchors span 720 x 640, the offsets add -16 x +8.
    EXPECT_NEAR(rt->rect().width, 704, 1e-3f);
    EXPECT_NEAR(rt->rect().height, 648, 1e-3f);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt->rect().width, 100, 1e-3f);
    // The size is relative to the anchor span, so a width of 100 over 720 units of span is stored
    // as 100 - 720 = -620.
    EXPECT_NEAR(rt->sizeDelta().x, -620, 1e-3f);
}

TEST_F(RectTransformTest, MovingTheNodeMovesTheAnchoredPosition) {
    Node* canvas = MakeCanvas();
    Node* n = MakeRect("N", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 200}, {50, 50});
    auto* rt = n->GetComponent<RectTransform>();
    // A tween of the local position, as pop-in and slide animations do.
    n->SetLocalPosition(n->localPosition() + Vector3(30, -10, 0));
    // Read before any step: the anchored position must already follow the node, here 100 + 30 and
    // 200 - 10.
    EXPECT_NEAR(rt->anchoredPosition().x, 130, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, 190, 1e-3f);
    tw.Step();
    const Rect r = rt->ScreenRect();
    EXPECT_NEAR(r.x, (130 - 25) * 1.5f, 1e-2f);
    EXPECT_NEAR(r.y, (190 - 25) * 1.5f, 1e-2f);
}

TEST_F(RectTransformTest, ReparentingKeepsTheScreenPosition) {
    Node* canvas = MakeCanvas();
    Node* a = MakeRect("A", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    Node* b = MakeRect("B", canvas, {1, 1}, {1, 1}, {1, 1}, {-50, -50}, {300, 300});
    Node* child =
        MakeRect("Child", a, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {40, 40});
    const Rect before = child->GetComponent<RectTransform>()->ScreenRect();
    // Keeping the world position means the offset has to be worked out anew. The child's centre is
    // at (210, 220) units and B's at (520, 1080), so from B's centre it lies at (-310, -860). Its
    // anchors meet in a point, so B's larger size does not stretch it.
    child->SetParent(b, true);
    tw.Step();
    const Rect after = child->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(after.x, before.x, 1e-2f);
    EXPECT_NEAR(after.y, before.y, 1e-2f);
    EXPECT_NEAR(after.width, before.width, 1e-2f);
}

TEST_F(RectTransformTest, ScaledNodeScalesItsCornersAroundThePivot) {
    Node* canvas = MakeCanvas();
    Node* n = MakeRect("N", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 40});
    n->SetLocalScale({0.5f, 0.5f, 1});
    const auto c = n->GetComponent<RectTransform>()->GetWorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right. The size on screen is 100 x 40 times
    // 0.5 for the node and 1.5 for the canvas, so 75 x 30.
    EXPECT_NEAR(c[0].x, 150, 1e-3f);  // the pivot stays at (100, 100) canvas units
    EXPECT_NEAR(c[2].x, 150 + 75, 1e-3f);
    EXPECT_NEAR(c[2].y, 150 + 30, 1e-3f);
}

// A rectangle remembers what it worked out; each case changes one thing the child's rectangle
// depends on after it was measured, and the child must measure and place itself anew.
TEST_F(RectTransformTest, RememberedRectanglesFollowWhatTheyDependOn) {
    struct Tree {
        Node* canvas;
        Node* parent;
        Node* other;
        Node* child;
        RectTransform* Rt(Node* n) const { return n->GetComponent<RectTransform>(); }
    };
    struct Case {
        const char* what;
        std::function<void(Tree&)> change;
        Vector2 size;      // of the child's rectangle afterwards
        Vector2 position;  // the child's local position: its parent's bottom left corner
    };
    // The child is half the parent's width plus 10 and as tall as the parent; its position runs
    // from the parent's pivot to its bottom left corner. With the parent at 700 x 600 that gives
    // 360 x 600 at (-350, -300). With a screen of 1080 x 960 the scale is 0.75, the canvas 1440
    // wide and the parent 1420, so the child is 720 wide at x -710.
    const Case cases[] = {
        {"nothing", [](Tree&) {}, {360, 600}, {-350, -300}},
        {"parent size",
         [](Tree& t) {
             t.Rt(t.parent)->SetSizeDelta({-120, -40});
         },
         {310, 600},
         {-300, -300}},
        {"parent anchors",
         [](Tree& t) {
             t.Rt(t.parent)->SetAnchorMax({1, 1});
         },
         {360, 1240},
         {-350, -620}},
        {"parent pivot",
         [](Tree& t) {
             t.Rt(t.parent)->SetPivot({0, 0});
         },
         {360, 600},
         {0, 0}},
        {"reparented",
         [](Tree& t) { t.child->SetParent(t.other, false); },
         {110, 100},
         {-100, -50}},
        {"screen size", [](Tree&) { Screen::SetSize(1080, 960); }, {720, 600}, {-710, -300}},
        {"scaler setting",
         [](Tree& t) { t.canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = 0; },
         {288, 472},
         {-278, -236}},
        {"scaler disabled",
         [](Tree& t) { t.canvas->GetComponent<CanvasScaler>()->SetEnabled(false); },
         {540, 920},
         {-530, -460}},
        {"scaler removed",
         [](Tree& t) { DestroyImmediate(t.canvas->GetComponent<CanvasScaler>()); },
         {540, 920},
         {-530, -460}},
        {"canvas scale",
         [](Tree& t) {
             // The scaler goes off first so that the factor of 2 is the only source of scale: the
             // canvas becomes 540 x 960 and the parent 520 x 440.
             t.canvas->GetComponent<CanvasScaler>()->SetEnabled(false);
             t.canvas->GetComponent<Canvas>()->SetScaleFactor(2);
         },
         {270, 440},
         {-260, -220}},
        {"field read into the parent",
         [](Tree& t) {
             // Here the size arrives through reflection instead of a call to SetSizeDelta, yet
             // must give the same result as the "parent size" case.
             const ComponentType* type = TypeRegistry::FindComponent("RectTransform");
             ReadContext ctx("UI/Test.json");
             ASSERT_TRUE(ReadFields(*type, type->toObject(t.Rt(t.parent)),
                                    Json::parse(R"({"sizeDelta": [-120, -40]})"), ctx));
         },
         {310, 600},
         {-300, -300}},
        {"parent rectangle removed",
         [](Tree& t) { DestroyImmediate(t.Rt(t.parent)); },
         {10, 0},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The "screen size" case leaves another size behind, so each round sets it again before
        // building.
        Screen::SetSize(1080, 1920);
        // Canvas 720 x 1280; the parent 700 x 600 around its centre, the child over its left
        // half and 10 wider.
        Tree t;
        t.canvas = MakeCanvas();
        t.parent =
            MakeRect("Parent", t.canvas, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, -40});
        t.other = MakeRect("Other", t.canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                           {200, 100});
        t.child = MakeRect("Child", t.parent, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {10, 0});
        RectTransform* child = t.Rt(t.child);
        // Measuring and syncing before the change is what gives the child something to remember;
        // without it the checks below would see a first measurement and could not reveal a stale
        // one.
        ASSERT_NEAR(child->rect().width, 360, 1e-3f);
        child->SyncChain();
        c.change(t);
        // The local position is read from the node, so the chain is synced again before the
        // checks.
        child->SyncChain();
        EXPECT_NEAR(child->rect().width, c.size.x, 1e-3f);
        EXPECT_NEAR(child->rect().height, c.size.y, 1e-3f);
        EXPECT_NEAR(t.child->localPosition().x, c.position.x, 1e-3f);
        EXPECT_NEAR(t.child->localPosition().y, c.position.y, 1e-3f);
        tw.world().DestroyImmediate(t.canvas);
    }
}

}  // namespace
