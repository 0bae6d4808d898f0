#include <gtest/gtest.h>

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
    EXPECT_NEAR(rt->sizeDelta().x, -620, 1e-3f);
}

TEST_F(RectTransformTest, MovingTheNodeMovesTheAnchoredPosition) {
    Node* canvas = MakeCanvas();
    Node* n = MakeRect("N", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 200}, {50, 50});
    auto* rt = n->GetComponent<RectTransform>();
    // A tween of the local position, as pop-in and slide animations do.
    n->SetLocalPosition(n->localPosition() + Vector3(30, -10, 0));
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
    EXPECT_NEAR(c[0].x, 150, 1e-3f);  // the pivot stays at (100, 100) canvas units
    EXPECT_NEAR(c[2].x, 150 + 75, 1e-3f);
    EXPECT_NEAR(c[2].y, 150 + 30, 1e-3f);
}

}  // namespace
