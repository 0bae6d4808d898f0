/*
 * Checks which image a screen point hits when images are stacked, hidden, grouped, masked or
 * rotated. SetUp builds two overlapping images for each test, and Hit turns the topmost graphic
 * under a point into its node, or null when there is none. Points are in screen pixels but
 * rectangles in canvas units, so offsets from the centre are multiplied by 1.5. The last test
 * moves the pointer and steps the world instead of casting a ray itself.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

using namespace Engine;

namespace {

class RaycastTest : public Test::UiFixture {
  protected:
    // Canvas 720 x 1280 at 1.5 screen pixels per unit; the centre is (540, 960) on screen.
    void SetUp() override {
        canvas = MakeCanvas();
        back = MakeImage("Back", canvas, {0, 0}, {200, 200});
        front = MakeImage("Front", canvas, {50, 0}, {200, 200});
    }
    void TearDownTree() { tw.world().DestroyImmediate(canvas); }
    Node* Hit(Vector2 p) {
        Graphic* g = EventSystem::RaycastTop(p);
        return g ? g->node() : nullptr;
    }
    // On screen the back image spans x 390 to 690 and the front one 465 to 765, so x 600 lies in
    // both and x 420 only in the back one.
    const Vector2 overlap{540 + 60, 960};    // inside both
    const Vector2 onlyBack{540 - 120, 960};  // left part of the back image
    Node* canvas = nullptr;
    Image* back = nullptr;
    Image* front = nullptr;
};

TEST_F(RaycastTest, TopMostTargetInTreeOrderWins) {
    EXPECT_EQ(Hit(overlap), front->node());
    EXPECT_EQ(Hit(onlyBack), back->node());
    EXPECT_EQ(Hit({5, 5}), nullptr);
    // The first sibling is lowest in the stack, so the back image now covers the front one, and
    // RaycastAll lists the hits from top to bottom.
    front->node()->SetAsFirstSibling();
    EXPECT_EQ(Hit(overlap), back->node());
    std::vector<Graphic*> all;
    EventSystem::RaycastAll(overlap, all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], back);
    EXPECT_EQ(all[1], front);
}

TEST_F(RaycastTest, NonTargetsAndNonBlockingGroupsAreSeenThrough) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        bool frontHit;
    };
    auto group = [&](Node* n) { return n->AddComponent<CanvasGroup>(); };
    const std::vector<Case> cases = {
        {"plain", [] {}, true},
        {"not a raycast target", [&] { front->raycastTarget = false; }, false},
        {"group does not block", [&] { group(front->node())->blocksRaycasts = false; }, false},
        {"parent group does not block",
         [&] {
             // The holder fills the canvas and comes after the back image, so the front image
             // keeps its place on top and only the group can change the result.
             Node* holder =
                 MakeRect("Holder", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
             front->node()->SetParent(holder, false);
             group(holder)->blocksRaycasts = false;
         },
         false},
        {"ignoring a non-blocking parent group",
         [&] {
             // This group also lets rays through the back image; the front one is hit because it
             // alone opts out.
             group(canvas)->blocksRaycasts = false;
             group(front->node())->ignoreParentGroups = true;
         },
         true},
        {"disabled group",
         [&] {
             auto* g = group(front->node());
             g->blocksRaycasts = false;
             g->SetEnabled(false);
         },
         true},
        {"transparent group still blocks", [&] { group(front->node())->alpha = 0; }, true},
        {"inactive node", [&] { front->node()->SetActive(false); }, false},
        {"disabled image", [&] { front->SetEnabled(false); }, false},
        {"scaled to nothing",
         [&] {
             front->node()->SetLocalScale({0, 0, 1});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Setups alter the tree for good, so each case gets a new one. They read the member
        // pointers when called, so they must run after SetUp has reassigned them.
        TearDownTree();
        SetUp();
        c.setup();
        EXPECT_EQ(Hit(overlap), c.frontHit ? front->node() : back->node());
    }
}

TEST_F(RaycastTest, HigherSortingOrderCanvasIsOnTop) {
    Node* popup = MakeCanvas("Popup", 1.0f, 5);
    // By tree order alone the popup would now lose; sorting order 5 against 0 lifts it above.
    popup->SetAsFirstSibling();
    Image* cover = MakeImage("Cover", popup, {0, 0}, {100, 100});
    EXPECT_EQ(Hit({540, 960}), cover->node());
    popup->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(Hit({540, 960}), front->node());
    popup->GetComponent<Canvas>()->sortingOrder = 5;
    popup->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(Hit({540, 960}), front->node());
}

TEST_F(RaycastTest, MaskClipsHitsToItsRectangle) {
    Node* viewport = MakeRect("Viewport", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                              {0, 300}, {100, 100});
    viewport->AddComponent<RectMask2D>();
    Image* inner = MakeImage("Inner", viewport, {80, 0}, {100, 100});  // half outside, to the right
    // In units from the viewport's centre the mask spans -50 to 50 and the image 30 to 130, so 45
    // is in both and 100 only in the image.
    const Vector2 insideMask{540 + 45 * 1.5f, 960 + 300 * 1.5f};
    const Vector2 outsideMask{540 + 100 * 1.5f, 960 + 300 * 1.5f};
    EXPECT_EQ(Hit(insideMask), inner->node());
    EXPECT_EQ(Hit(outsideMask), nullptr);
}

TEST_F(RaycastTest, RotatedTargetIsHitWhereItIsDrawn) {
    Node* bar = MakeImage("Bar", canvas, {0, 400}, {300, 20})->node();
    bar->SetLocalEulerAngles({0, 0, 90});  // now tall and thin
    EXPECT_EQ(Hit({540, 960 + 400 * 1.5f + 120 * 1.5f}), bar);
    // Before the turn the bar reached 150 units sideways and would be hit here; now it reaches 10.
    EXPECT_EQ(Hit({540 + 120 * 1.5f, 960 + 400 * 1.5f}), nullptr);
}

TEST_F(RaycastTest, PointerOverUiFollowsThePointer) {
    tw.PointerMove(overlap);
    tw.Step();
    EXPECT_TRUE(events.IsPointerOverGameObject());
    tw.PointerMove({5, 5});
    tw.Step();
    EXPECT_FALSE(events.IsPointerOverGameObject());
    front->raycastTarget = back->raycastTarget = false;
    tw.PointerMove(overlap);
    tw.Step();
    EXPECT_FALSE(events.IsPointerOverGameObject());
}

}  // namespace
