// Cost of a frame of UI: laying out and drawing a menu of about 450 nodes (panels under canvas
// groups, buttons with labels, a masked scroll list), and raycasting a tap into it. Text is
// measured against the plain way of drawing it without an atlas: rasterising every glyph
// with FreeType each frame. Heap allocations per frame are counted through operator new.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <vector>

#include "bench/support/allocation_count.h"
#include "engine/assets/asset_folder.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"

using namespace Engine;

namespace {

const char* kLabel = "Collect 250 gems to unlock the tank";

Node* Rect(World& w, Node* parent, Vector2 aMin, Vector2 aMax, Vector2 pos, Vector2 size) {
    Node* n = w.CreateNode("N", parent);
    n->AddComponent<RectTransform>()->Set(aMin, aMax, {0.5f, 0.5f}, pos, size);
    return n;
}

// A menu screen: 8 panels, each a sliced background, 12 labelled buttons and a masked list.
Node* BuildMenu(World& w) {
    Screen::SetSize(1080, 1920);
    Node* canvas = w.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;
    auto tex = std::make_shared<Texture>(64, 64, std::vector<uint8_t>{});
    auto sprite = Sprite::Create(tex, {}, {0.5f, 0.5f}, 100, {16, 16, 16, 16});
    for (int p = 0; p < 8; ++p) {
        Node* panel = Rect(w, canvas, {0, 0}, {1, 1}, {0, 0}, {-40, -40});
        panel->AddComponent<CanvasGroup>()->alpha = 0.9f;
        auto* bg = panel->AddComponent<Image>();
        bg->sprite = sprite;
        bg->type = Image::Type::Sliced;
        for (int b = 0; b < 12; ++b) {
            Node* button = Rect(w, panel, {0.5f, 0}, {0.5f, 0}, {0, 100.0f * b}, {300, 90});
            button->AddComponent<Image>()->sprite = sprite;
            button->AddComponent<Button>();
            Node* label = Rect(w, button, {0, 0}, {1, 1}, {0, 0}, {0, 0});
            auto* text = label->AddComponent<Text>();
            text->text = b % 2 ? "Play" : "Settings";
            text->fontSize = 36;
            text->raycastTarget = false;
        }
        Node* view = Rect(w, panel, {0.5f, 1}, {0.5f, 1}, {0, -300}, {400, 400});
        view->AddComponent<RectMask2D>();
        view->AddComponent<Image>();
        Node* content = Rect(w, view, {0, 1}, {1, 1}, {0, 0}, {0, 3000});
        view->AddComponent<ScrollRect>()->content = content->GetComponent<RectTransform>();
        for (int i = 0; i < 30; ++i)
            Rect(w, content, {0, 1}, {1, 1}, {0, -100.0f * i}, {0, 90})->AddComponent<Image>();
    }
    return canvas;
}

void BM_UiDrawMenu(benchmark::State& state) {
    World world;
    BuildMenu(world);
    OverlayDrawList list;
    BuildUiOverlay(list);  // warm up: glyphs rasterised, buffers grown
    {
        Bench::AllocationsPerIteration allocations(state, "allocs/frame");
        for (auto _ : state) {
            BuildUiOverlay(list);
            benchmark::DoNotOptimize(list.quads().data());
        }
    }
    state.counters["quads"] = static_cast<double>(list.quads().size());
}
BENCHMARK(BM_UiDrawMenu)->Unit(benchmark::kMicrosecond);

void BM_UiRaycastTap(benchmark::State& state) {
    World world;
    BuildMenu(world);
    Graphic* hit = EventSystem::RaycastTop({540, 300});
    Bench::AllocationsPerIteration allocations(state, "allocs/frame");
    for (auto _ : state) {
        hit = EventSystem::RaycastTop({540, 300});
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_UiRaycastTap)->Unit(benchmark::kMicrosecond);

// One label of 35 characters at 54 pixels, drawn through the glyph atlas.
void BM_TextLabelAtlas(benchmark::State& state) {
    World world;
    Screen::SetSize(1080, 1920);
    Node* canvas = world.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;
    auto* text = Rect(world, canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Text>();
    text->text = kLabel;
    text->fontSize = 36;
    OverlayDrawList list;
    BuildUiOverlay(list);
    for (auto _ : state) {
        BuildUiOverlay(list);
        benchmark::DoNotOptimize(list.quads().data());
    }
}
BENCHMARK(BM_TextLabelAtlas)->Unit(benchmark::kMicrosecond);

// The same label rasterised glyph by glyph every frame, as a renderer without a cache does.
void BM_TextLabelRasteriseEachFrame(benchmark::State& state) {
    std::ifstream in((AssetFolder::root() / "Fonts/DejaVuSans.ttf").string(), std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (data.empty() || FT_Init_FreeType(&library) != 0 ||
        FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, &face) !=
            0) {
        if (library) FT_Done_FreeType(library);
        state.SkipWithError("font missing");
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, 54);
    for (auto _ : state) {
        for (const char* c = kLabel; *c; ++c)
            FT_Load_Char(face, static_cast<FT_ULong>(*c),
                         FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_TextLabelRasteriseEachFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
