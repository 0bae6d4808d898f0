#include "engine/ui/ui_overlay.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace Engine {

namespace {

// Whether the graphic paints every screen pixel opaquely: fully opaque, unclipped, and its
// rectangle, upright and unturned on the screen, reaching past every edge.
bool CoversScreen(const UiGraphicEntry& e) {
    const Graphic& g = *e.graphic;
    if (e.clipped || e.alpha < 1.0f || (g.color * g.tintColor).a < 1.0f || !g.PaintsWholeRect())
        return false;
    const Matrix4x4& m = g.node()->localToWorldMatrix();
    if (m[0][1] != 0 || m[1][0] != 0 || m[0][3] != 0 || m[1][3] != 0 || m[3][3] != 1) return false;
    const Rect& r = e.rect;
    const float x0 = m[0][0] * r.x + m[3][0], x1 = m[0][0] * (r.x + r.width) + m[3][0];
    const float y0 = m[1][1] * r.y + m[3][1], y1 = m[1][1] * (r.y + r.height) + m[3][1];
    return std::min(x0, x1) <= 0 && std::min(y0, y1) <= 0 &&
           std::max(x0, x1) >= static_cast<float>(Screen::width()) &&
           std::max(y0, y1) >= static_cast<float>(Screen::height());
}

}  // namespace

bool UiOverlay::Collect() {
    UiTree::Collect(entries_);
    // The top-most cover hides everything listed before it.
    firstShown_ = entries_.size();
    while (firstShown_ > 0 && !CoversScreen(entries_[firstShown_ - 1])) --firstShown_;
    if (firstShown_ == 0) return false;
    --firstShown_;
    return true;
}

void UiOverlay::Build(OverlayDrawList& out) {
    out.Clear();
    // A screen drawn for the first time in a while (a menu popping in) reads cold memory:
    // asked for at once, its graphics' misses overlap.
    for (size_t i = firstShown_; i < entries_.size(); ++i) entries_[i].graphic->PrefetchDrawData();
    // A scale factor is worked out once per canvas rather than once per text.
    const Canvas* canvas = nullptr;
    float scale = 1.0f;
    for (size_t i = firstShown_; i < entries_.size(); ++i) {
        const UiGraphicEntry& e = entries_[i];
        if (e.canvas != canvas) {
            canvas = e.canvas;
            scale = canvas->scaleFactor();
        }
        e.graphic->Draw(out, *e.canvas, scale, e.rect, e.alpha, e.clipped ? &e.clip : nullptr);
    }
    // Nothing listed is kept past the frame: a graphic may be gone by the next.
    entries_.clear();
    firstShown_ = 0;
}

void BuildUiOverlay(OverlayDrawList& out) {
    static UiOverlay overlay;  // reused: the UI runs on the main thread
    overlay.Collect();
    overlay.Build(out);
}

}  // namespace Engine
