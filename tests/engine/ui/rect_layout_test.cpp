/*
 * Checks the arithmetic that takes a rectangle from anchors, offsets and pivot in canvas units to
 * pixels on screen. One parameterised suite covers the canvas scale factor, the other the
 * rectangles laid out with it, including a nested one and a screen that changes size after layout.
 * Each test sets the screen size before it makes the canvas, and the fixture's destructor puts a
 * common size back afterwards. Expected values are worked out by hand from the 576 x 1280
 * reference.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

using namespace Engine;

namespace {

struct ScaleCase {
    int width, height;
    float match;
    float expected;
};

class CanvasScaleTest : public Test::UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

// The factor is the width ratio to the power (1 - match) times the height ratio to the power
// match. For 720 x 1280 at 0.5 the ratios are 1.25 and 1, giving 1.118; a plain average would give
// 1.125 and miss the tolerance.
TEST_P(CanvasScaleTest, ScaleFactorBlendsWidthAndHeightLogarithmically) {
    const ScaleCase c = GetParam();
    Screen::SetSize(c.width, c.height);
    Node* canvasNode = MakeCanvas("Canvas", c.match);
    auto* canvas = canvasNode->GetComponent<Canvas>();
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
    // The canvas rectangle is the screen divided by the scale, so multiplying back must return the
    // screen size on both axes, whichever one the match favours.
    const Rect r = canvasNode->GetComponent<RectTransform>()->rect();
    EXPECT_NEAR(r.width * c.expected, c.width, 1e-2f);
    EXPECT_NEAR(r.height * c.expected, c.height, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest,
                         ::testing::Values(ScaleCase{1080, 1920, 1.0f, 1.5f},
                                           ScaleCase{1200, 1600, 1.0f, 1.25f},
                                           ScaleCase{1080, 1920, 0.0f, 1.875f},
                                           // sqrt(1.25 * 1.0): the geometric mean at 0.5
                                           ScaleCase{720, 1280, 0.5f, 1.118034f},
                                           ScaleCase{576, 1280, 0.3f, 1.0f}),
                         [](const auto& info) {
                             // Test names must be unique and may not contain a dot, so the match
                             // is written in tenths: 1080 x 1920 appears twice, ending in _10 and
                             // _0.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) + "_" +
                                    std::to_string(static_cast<int>(info.param.match * 10));
                         });

struct LayoutCase {
    int width, height;
    // In pixels as x, y, width, height, with x and y at the bottom left corner and y growing
    // upwards.
    Rect anchoredTopRight, stretched, nestedBottom, topBar;  // expected screen rectangles
};

class RectLayoutTest : public Test::UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

// The trace names the rectangle, since failures from all callers would otherwise point at the same
// lines here.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    EXPECT_NEAR(actual.width, expected.width, 1e-2f);
    EXPECT_NEAR(actual.height, expected.height, 1e-2f);
}

TEST_P(RectLayoutTest, AnchoredAndStretchedRectanglesLandOnScreen) {
    const LayoutCase c = GetParam();
    Screen::SetSize(c.width, c.height);
    Node* canvas = MakeCanvas("Canvas", 1.0f);
    // At 1080 x 1920 the top right corner sits at (720 - 20, 1280 - 30) = (700, 1250), so the
    // bottom left is (600, 1200) units, or (900, 1800) pixels.
    Node* corner = MakeRect("Corner", canvas, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50});
    Node* panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->GetComponent<RectTransform>()->SetOffsetMin({10, 20});
    panel->GetComponent<RectTransform>()->SetOffsetMax({-30, -40});
    // Anchored to the bottom centre of the panel, not of the canvas: the panel runs from x 10 to
    // 690 and starts at y 20, so this one starts at (350 - 25, 20 + 5) = (325, 25) units.
    Node* nested = MakeRect("Nested", panel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 5}, {50, 50});
    // Across a stretched axis the size is added to the anchor span: 720 - 40 = 680 units wide,
    // centred by the pivot, so 20 are left free on each side.
    Node* bar = MakeRect("Bar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 100});

    ExpectRect(corner->GetComponent<RectTransform>()->ScreenRect(), c.anchoredTopRight, "corner");
    ExpectRect(panel->GetComponent<RectTransform>()->ScreenRect(), c.stretched, "panel");
    ExpectRect(nested->GetComponent<RectTransform>()->ScreenRect(), c.nestedBottom, "nested");
    ExpectRect(bar->GetComponent<RectTransform>()->ScreenRect(), c.topBar, "bar");
    // The node transform agrees: world position is the pivot in screen pixels.
    EXPECT_NEAR(corner->position().x, c.anchoredTopRight.x + c.anchoredTopRight.width, 1e-2f);
    EXPECT_NEAR(corner->position().y, c.anchoredTopRight.y + c.anchoredTopRight.height, 1e-2f);
}

TEST_P(RectLayoutTest, LayoutFollowsTheScreenWhenItChanges) {
    const LayoutCase c = GetParam();
    // A first layout at scale 480 / 1280 = 0.375, unlike either case. The step settles it, so the
    // later checks fail if any of it is kept after the resize.
    Screen::SetSize(640, 480);
    Node* canvas = MakeCanvas("Canvas", 1.0f);
    Node* corner = MakeRect("Corner", canvas, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50});
    tw.Step();
    Screen::SetSize(c.width, c.height);
    tw.Step();
    ExpectRect(corner->GetComponent<RectTransform>()->ScreenRect(), c.anchoredTopRight, "corner");
    // The pivot is the top right corner, so the node's own x must follow as well: 900 + 150 = 1050
    // in the first case.
    EXPECT_NEAR(corner->position().x, c.anchoredTopRight.x + c.anchoredTopRight.width, 1e-2f);
}

// 1080 x 1920 scales by 1.5 to a 720 x 1280 canvas; 1200 x 1600 by 1.25 to 960 x 1280.
INSTANTIATE_TEST_SUITE_P(Screens, RectLayoutTest,
                         ::testing::Values(LayoutCase{1080,
                                                      1920,
                                                      {900, 1800, 150, 75},
                                                      {15, 30, 1020, 1830},
                                                      {487.5f, 37.5f, 75, 75},
                                                      {30, 1770, 1020, 150}},
                                           LayoutCase{1200,
                                                      1600,
                                                      {1050, 1500, 125, 62.5f},
                                                      {12.5f, 25, 1150, 1525},
                                                      {556.25f, 31.25f, 62.5f, 62.5f},
                                                      {25, 1475, 1150, 125}}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
