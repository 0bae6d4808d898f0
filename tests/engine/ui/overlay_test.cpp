#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>

#include "tests/engine/ui/ui_fixture.h"

using namespace Engine;

namespace {

class OverlayTest : public Test::UiFixture {
  protected:
    void SetUp() override { canvas = MakeCanvas(); }
    const OverlayDrawList& Build() {
        BuildUiOverlay(list);
        return list;
    }
    // Signed area of every triangle, screen pixels; counter-clockwise is positive.
    std::vector<float> TriangleAreas() const {
        std::vector<float> out;
        for (const OverlayQuad& q : list.quads())
            for (const auto [i, j, k] : {std::array{0, 1, 2}, std::array{0, 2, 3}}) {
                const Vector2 a = q.position[i], b = q.position[j], c = q.position[k];
                out.push_back(0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)));
            }
        return out;
    }
    std::set<float> DistinctX() const {
        std::set<float> xs;
        for (const OverlayQuad& q : list.quads())
            for (const Vector2& p : q.position) xs.insert(p.x);
        return xs;
    }
    std::shared_ptr<Sprite> SlicedSprite() {
        auto tex = std::make_shared<Texture>(64, 64, std::vector<uint8_t>{});
        return Sprite::Create(tex, {}, {0.5f, 0.5f}, 100.0f, {16, 16, 16, 16});
    }
    Node* canvas = nullptr;
    OverlayDrawList list;
};

TEST_F(OverlayTest, GraphicsDrawBackToFrontFadedByTheirGroups) {
    Image* back = MakeImage("Back", canvas, {0, 0}, {200, 200});
    back->color = {1, 0, 0, 1};
    Image* front = MakeImage("Front", canvas, {50, 0}, {200, 200});
    front->color = {0, 1, 0, 0.8f};
    canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
    front->node()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Build();
    ASSERT_EQ(list.quads().size(), 2u);
    EXPECT_EQ(list.quads()[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(list.quads()[1].color.a, 0.8f * 0.25f);
    EXPECT_NEAR(list.quads()[0].position[0].x, 540 - 150, 1e-3f);
    EXPECT_NEAR(list.quads()[1].position[0].x, 540 - 75, 1e-3f);

    // A later canvas with a lower order draws first.
    Node* under = MakeCanvas("Under", 1.0f, -3);
    MakeImage("Backdrop", under, {0, 0}, {10, 10})->color = {0, 0, 1, 1};
    Build();
    ASSERT_EQ(list.quads().size(), 3u);
    EXPECT_EQ(list.quads()[0].color, Color(0, 0, 1, 1));

    // Fully transparent and inactive graphics give nothing.
    front->node()->GetComponent<CanvasGroup>()->alpha = 0;
    under->SetActive(false);
    Build();
    EXPECT_EQ(list.quads().size(), 1u);

    // Nor do those flattened to a line, as an element waiting to pop in is, with all below
    // them; rotated about the vertical they still draw.
    front->node()->GetComponent<CanvasGroup>()->alpha = 1;
    MakeImage("Badge", front->node(), {0, 0}, {20, 20});
    front->node()->SetLocalScale({0, 0, 1});
    Build();
    EXPECT_EQ(list.quads().size(), 1u);
    front->node()->SetLocalScale({1, 1, 1});
    front->node()->SetLocalRotation(glm::angleAxis(glm::radians(60.0f), Vector3(0, 1, 0)));
    Build();
    EXPECT_EQ(list.quads().size(), 3u);
}

TEST_F(OverlayTest, ACollapsedElementsSubtreeIsLaidOutAgainOnceItUnfolds) {
    // Two like panels over the whole canvas with a badge in the top right corner; one waits
    // collapsed, left out of the walk, while the screen changes size under it.
    const auto panel = [this](const char* name) {
        Node* p = MakeRect(name, canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        MakeRect("Badge", p, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 40})->AddComponent<Image>();
        return p;
    };
    panel("Shown");
    Node* waiting = panel("Waiting");
    waiting->SetLocalScale({0, 0, 1});
    Build();
    ASSERT_EQ(list.quads().size(), 1u);
    Screen::SetSize(1280, 1280);  // the canvas, 720 units wide, becomes 1280
    Build();
    waiting->SetLocalScale({1, 1, 1});
    Build();
    ASSERT_EQ(list.quads().size(), 2u);
    EXPECT_NEAR(list.quads()[0].position[2].x, 1280 - 10, 1e-3f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.quads()[1].position[i], list.quads()[0].position[i]) << "corner " << i;
}

TEST_F(OverlayTest, AnOpaqueGraphicOverTheWholeScreenHidesWhatIsUnderIt) {
    MakeImage("Under", canvas, {0, 0}, {100, 100});
    Node* cover = MakeRect("Cover", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* image = cover->AddComponent<Image>();
    image->color = {0.1f, 0.1f, 0.1f, 1};
    MakeImage("Over", canvas, {0, 0}, {50, 50})->color = {0, 1, 0, 1};
    UiOverlay ui;
    const auto covered = [&] {
        const bool answer = ui.Collect();
        ui.Build(list);
        return answer;
    };
    EXPECT_TRUE(covered());
    ASSERT_EQ(list.quads().size(), 2u);
    EXPECT_EQ(list.quads()[0].color, image->color);

    // Anything that lets a pixel of what is under it through covers nothing.
    struct Case {
        const char* what;
        std::function<void()> change, undo;
    };
    auto* mask = canvas->AddComponent<RectMask2D>();
    mask->SetEnabled(false);
    auto* group = cover->AddComponent<CanvasGroup>();
    const Case cases[] = {
        {"translucent", [&] { image->color.a = 0.99f; }, [&] { image->color.a = 1; }},
        {"faded", [&] { group->alpha = 0.5f; }, [&] { group->alpha = 1; }},
        {"tinted", [&] { image->tintColor.a = 0.5f; }, [&] { image->tintColor.a = 1; }},
        {"a sprite", [&] { image->sprite = SlicedSprite(); }, [&] { image->sprite = nullptr; }},
        {"filled", [&] { image->type = Image::Type::Filled; },
         [&] { image->type = Image::Type::Simple; }},
        {"a pixel short",
         [&] {
             cover->GetComponent<RectTransform>()->SetSizeDelta({0, -1});
         },
         [&] {
             cover->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
         }},
        {"turned",
         [&] { cover->SetLocalRotation(glm::angleAxis(glm::radians(1.0f), Vector3(0, 0, 1))); },
         [&] {
             cover->SetLocalRotation({1, 0, 0, 0});
         }},
        {"clipped", [&] { mask->SetEnabled(true); }, [&] { mask->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_FALSE(covered());
        EXPECT_EQ(list.quads().size(), 3u);
        c.undo();
        EXPECT_TRUE(covered());
    }
}

TEST_F(OverlayTest, SlicedImageKeepsItsBordersAndScalesThemByTheMultiplier) {
    struct Case {
        float width, multiplier;
        std::set<float> xs;
        size_t quads;
    };
    // 200 canvas units wide at the centre: 390..690 on screen; a 16 px border is 24 px.
    const Case cases[] = {
        {200, 1.0f, {390, 414, 666, 690}, 9},
        {200, 2.0f, {390, 402, 678, 690}, 9},
        // Borders wider than the image shrink to meet; the empty middle column is dropped.
        {20, 1.0f, {525, 540, 555}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Image* img = MakeImage("Sliced", canvas, {0, 0}, {c.width, 100});
        img->sprite = SlicedSprite();
        img->type = Image::Type::Sliced;
        img->pixelsPerUnitMultiplier = c.multiplier;
        Build();
        EXPECT_EQ(DistinctX(), c.xs);
        EXPECT_EQ(list.quads().size(), c.quads);
        ASSERT_FALSE(list.commands().empty());
        EXPECT_EQ(list.commands()[0].texture, img->sprite->texture.get());
        DestroyImmediate(img->node());
    }
    Image* hollow = MakeImage("Hollow", canvas, {0, 0}, {200, 100});
    hollow->sprite = SlicedSprite();
    hollow->type = Image::Type::Sliced;
    hollow->fillCenter = false;
    Build();
    EXPECT_EQ(list.quads().size(), 8u);
}

TEST_F(OverlayTest, RadialFillCoversItsShareOfTheImage) {
    Image* img = MakeImage("Radial", canvas, {0, 0}, {100, 60});
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    const float fullArea = 150.0f * 90.0f;
    for (bool clockwise : {true, false})
        for (int origin = 0; origin < 4; ++origin)
            for (float amount : {0.125f, 0.375f, 0.5f, 0.875f, 1.0f}) {
                SCOPED_TRACE(testing::Message() << clockwise << " " << origin << " " << amount);
                img->fillClockwise = clockwise;
                img->fillOrigin = origin;
                img->fillAmount = amount;
                Build();
                float sum = 0;
                for (float a : TriangleAreas()) {
                    EXPECT_GE(a, -1e-3f);  // counter-clockwise, whichever way it fills
                    sum += a;
                }
                EXPECT_NEAR(sum, amount * fullArea, 0.5f);
            }
    // A quarter from the top, clockwise, is the top-right quarter.
    img->fillClockwise = true;
    img->fillOrigin = static_cast<int>(Image::Origin360::Top);
    img->fillAmount = 0.25f;
    Build();
    for (const OverlayQuad& q : list.quads())
        for (const Vector2& p : q.position) {
            EXPECT_GE(p.x, 540 - 1e-3f);
            EXPECT_GE(p.y, 960 - 1e-3f);
        }
    img->fillAmount = 0;
    Build();
    EXPECT_TRUE(list.quads().empty());
}

TEST_F(OverlayTest, LinearFillsGrowFromTheirOrigin) {
    Image* img = MakeImage("Bar", canvas, {0, 0}, {200, 100});
    img->type = Image::Type::Filled;
    img->fillAmount = 0.25f;
    struct Case {
        Image::FillMethod method;
        int origin;
        Rect screen;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, {390, 885, 75, 150}},
        {Image::FillMethod::Horizontal, 1, {615, 885, 75, 150}},
        {Image::FillMethod::Vertical, 0, {390, 885, 300, 37.5f}},
        {Image::FillMethod::Vertical, 1, {390, 997.5f, 300, 37.5f}},
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        Build();
        ASSERT_EQ(list.quads().size(), 1u);
        const OverlayQuad& q = list.quads()[0];
        EXPECT_NEAR(q.position[0].x, c.screen.x, 1e-3f);
        EXPECT_NEAR(q.position[0].y, c.screen.y, 1e-3f);
        EXPECT_NEAR(q.position[2].x, c.screen.x + c.screen.width, 1e-3f);
        EXPECT_NEAR(q.position[2].y, c.screen.y + c.screen.height, 1e-3f);
        EXPECT_NEAR(q.uv[2].x - q.uv[0].x, c.screen.width / 300, 1e-4f);
    }
}

TEST_F(OverlayTest, RawImageDrawsItsTextureRectangleAndMasksClip) {
    Node* viewport =
        MakeRect("Viewport", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    viewport->AddComponent<RectMask2D>();
    Node* n = MakeRect("Raw", viewport, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    auto* raw = n->AddComponent<RawImage>();
    raw->texture = std::make_shared<Texture>(4, 4, std::vector<uint8_t>{});
    raw->uvRect = {0.25f, 0, 2, 1};
    Build();
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].texture, raw->texture.get());
    EXPECT_TRUE(list.commands()[0].clip);
    EXPECT_EQ(list.commands()[0].clipRect, (Rect{465, 885, 150, 150}));
    EXPECT_FLOAT_EQ(list.quads()[0].uv[2].x, 2.25f);
}

}  // namespace
