#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {

struct WalkState {
    CanvasGroupState group;
    bool clipped = false;
    Rect clip{};
};

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Walk(Node& n, WalkState state, Canvas& canvas, std::vector<UiGraphicEntry>& out) {
    if (!n.activeInHierarchy()) return;
    auto* rt = n.GetComponent<RectTransform>();
    if (rt) rt->SyncSelf();
    // A disabled nested canvas hides its subtree.
    if (auto* nested = n.GetComponent<Canvas>(); nested && nested != &canvas && !nested->enabled())
        return;
    // Groups and masks first: they also act on the graphics of their own node.
    for (auto& c : n.components()) {
        if (!c->enabled() || c->IsPendingDestroy()) continue;
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
            state.group.Apply(*g);
        } else if (rt && dynamic_cast<RectMask2D*>(c.get())) {
            const Rect mine = rt->ScreenRect();
            state.clip = state.clipped ? Intersect(state.clip, mine) : mine;
            state.clipped = true;
        }
    }
    for (auto& c : n.components()) {
        if (!c->enabled() || c->IsPendingDestroy()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get()))
            out.push_back({g, &canvas, state.group.alpha, state.group.blocksRaycasts, state.clipped,
                           state.clip});
    }
    for (size_t i = 0; i < n.childCount(); ++i) Walk(*n.GetChild(i), state, canvas, out);
}

}  // namespace

std::vector<Canvas*> UiTree::RootCanvases() {
    std::vector<Canvas*> canvases;
    World* world = World::CurrentOrNull();
    if (!world) return canvases;
    for (Canvas* c : world->FindObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

void UiTree::Collect(std::vector<UiGraphicEntry>& out) {
    out.clear();
    for (Canvas* canvas : RootCanvases()) {
        WalkState state;
        // Groups above the canvas node still count.
        if (Node* parent = canvas->node()->parent()) state.group = CanvasGroupState::For(parent);
        Walk(*canvas->node(), state, *canvas, out);
    }
}

}  // namespace Engine
