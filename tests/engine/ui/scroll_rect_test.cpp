#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

using namespace Engine;

namespace {

// A 200 x 400 viewport (300 x 600 pixels, centred on the screen) over a list 1000 units tall
// hanging from its top: 600 units of it are hidden at first, below the view.
class ScrollRectTest : public Test::UiFixture {
  protected:
    void SetUp() override {
        canvas = MakeCanvas();
        Node* view = MakeRect("ScrollRect", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                              {0, 0}, {200, 400});
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        Node* list = MakeRect("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
        content = list->GetComponent<RectTransform>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->inertia = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        Image* item = MakeRect("Item", list, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100})
                          ->AddComponent<Image>();
        button = item->node()->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        tw.Step();
    }
    void DragBy(float canvasUnits, int frames = 10) {
        const Vector2 from = itemPoint;
        tw.Drag(from, from + Vector2(0, canvasUnits * 1.5f), frames);
    }
    // On the first item, near the top of the view.
    const Vector2 itemPoint{540, 960 + 150 * 1.5f};
    Node* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContent) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    struct Case {
        float value, anchoredY;
    };
    for (const Case& c : {Case{0, 600}, Case{0.5f, 300}, Case{0.25f, 450}, Case{1, 0}}) {
        scroll->SetVerticalNormalizedPosition(c.value);
        EXPECT_NEAR(content->anchoredPosition().y, c.anchoredY, 1e-3f);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.value, 1e-4f);
    }
    // Content shorter than the view does not scroll.
    content->SetSizeDelta({0, 300});
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);

    // Both axes at once, each where it would go alone: a list twice the view's width.
    content->SetSizeDelta({200, 1000});
    for (const Vector2 to : {Vector2(0, 0.5f), Vector2(1, 0.25f), Vector2(0.5f, 1)}) {
        scroll->SetNormalizedPosition(to);
        EXPECT_NEAR(content->anchoredPosition().x, 100 - to.x * 200, 1e-3f);
        EXPECT_NEAR(content->anchoredPosition().y, (1 - to.y) * 600, 1e-3f);
        EXPECT_NEAR(scroll->normalizedPosition().x, to.x, 1e-4f);
    }
}

TEST_F(ScrollRectTest, DraggingScrollsWithinTheEndsAndCancelsTheClick) {
    std::vector<float> reported;
    scroll->onValueChanged.AddListener([&](Vector2 v) { reported.push_back(v.y); });
    DragBy(150);
    EXPECT_NEAR(content->anchoredPosition().y, 150, 1e-2f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-4f);
    EXPECT_EQ(clicks, 0);
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back(), 0.75f, 1e-4f);
    DragBy(-400);  // past the top end: held there
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-2f);
    DragBy(4.0f / 1.5f);  // 4 pixels, under the drag threshold: a click, no scroll
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-2f);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackAndInertiaCarriesOn) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    tw.PointerDown(itemPoint);
    tw.Step();
    tw.PointerMove(itemPoint - Vector2(0, 150));
    tw.Step();
    const float stretched = content->anchoredPosition().y;
    EXPECT_LT(stretched, -1.0f);  // pulled past the top, by less than the pointer went
    EXPECT_GT(stretched, -100.0f);
    tw.PointerUp(itemPoint - Vector2(0, 150));
    tw.StepSeconds(1.0);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.05f);

    scroll->inertia = true;
    float reported = -1;
    scroll->onValueChanged.AddListener([&](Vector2 v) { reported = v.y; });
    tw.PointerDown(itemPoint);
    tw.Step();
    for (int i = 1; i <= 5; ++i) {
        tw.PointerMove(itemPoint + Vector2(0, 30.0f * i));
        tw.Step();
    }
    tw.PointerUp(itemPoint + Vector2(0, 150));
    tw.Step();
    const float released = content->anchoredPosition().y;
    tw.StepSeconds(0.5);
    EXPECT_GT(content->anchoredPosition().y, released + 5);  // still gliding after release
    // Listeners hear where this frame's glide took the content, not where it was before.
    EXPECT_NEAR(reported, scroll->verticalNormalizedPosition(), 1e-6f);
    tw.StepSeconds(5);
    const float settled = content->anchoredPosition().y;
    tw.Step(10);
    EXPECT_NEAR(content->anchoredPosition().y, settled, 1e-3f);
    EXPECT_LE(settled, 600 + 1e-2f);
}

}  // namespace
