#include "engine/ui/ui_tree.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/insertion_sort.h"
#include "engine/core/node.h"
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

// What a component is to the UI, worked out once per concrete type: a frame visits every
// component of every UI node, and a dynamic_cast per component and role was most of its cost.
enum Role : uint8_t { kNone = 0, kRect = 1, kCanvas = 2, kGroup = 4, kMask = 8, kGraphic = 16 };

uint8_t RoleOf(Component& c) {
    return static_cast<uint8_t>(
        Detail::KindBits<RectTransform, Canvas, CanvasGroup, RectMask2D, Graphic>(c.concreteType(),
                                                                                  &c));
}

// The roles of a node's first components, by their place in its list.
class KnownRoles {
  public:
    uint8_t Keep(size_t i, const Component* c, uint8_t role) {
        if (i < kKept) entries_[i] = {c, role};
        return role;
    }
    uint8_t Of(size_t i, Component* c) const {
        return i < kKept && entries_[i].component == c ? entries_[i].role : RoleOf(*c);
    }

  private:
    static constexpr size_t kKept = 8;
    struct Entry {
        const Component* component = nullptr;
        uint8_t role = kNone;
    };
    Entry entries_[kKept];
};

// Whether the node's plane lands on a line or a point of the screen: scaled to zero on an
// axis, as an element waiting to pop in is. Its graphics then cover no pixel and take no tap
// (nor do those below it, flat as well), and skipping them keeps a menu's first frame light.
bool Flat(const Node& n) {
    const Matrix4x4& m = n.localToWorldMatrix();
    const Vector3 screenX(m[0][0], m[1][0], m[2][0]);
    const Vector3 screenY(m[0][1], m[1][1], m[2][1]);
    return glm::cross(screenX, screenY) == Vector3(0.0f);
}

// Whether the node lands on a line of the screen with everything below it: a screen axis takes
// nothing from its plane nor its depth, as for an element scaled to zero waiting to pop in (a
// list of them appearing one by one, the first frame of a menu). The rows of its children's
// matrices along that axis are sums of zeros, exactly, so the whole subtree is flat and is left
// out, laid out again once it unfolds.
bool Collapsed(const Node& n) {
    const Matrix4x4& m = n.localToWorldMatrix();
    return (m[0][0] == 0 && m[1][0] == 0 && m[2][0] == 0) ||
           (m[0][1] == 0 && m[1][1] == 0 && m[2][1] == 0);
}

// Top down, so each rectangle is laid out once, from its parent's.
void Walk(Node& n, WalkState state, Canvas& canvas, const Rect* parentRect,
          std::vector<UiGraphicEntry>& out) {
    if (!n.activeInHierarchy()) return;
    // Each component's role is worked out once for the passes below; one a callback put in
    // meanwhile is asked again.
    const auto& components = n.components();
    KnownRoles known;
    RectTransform* rt = nullptr;
    uint8_t present = kNone;
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsPendingDestroy()) continue;
        const uint8_t role = known.Keep(i, c, RoleOf(*c));
        present |= role;
        if ((role & kRect) && !rt) rt = static_cast<RectTransform*>(c);
        // A disabled nested canvas hides its subtree.
        if ((role & kCanvas) && c != &canvas && !c->enabled()) return;
    }
    Rect own{};
    if (rt) own = rt->SyncInLayout(parentRect, &n == canvas.node() ? &canvas : nullptr);
    if (Collapsed(n)) return;
    // Groups and masks first: they also act on the graphics of their own node.
    if (present & (kGroup | kMask)) {
        for (size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (!c->enabled() || c->IsPendingDestroy()) continue;
            const uint8_t role = known.Of(i, c);
            if (role & kGroup) {
                state.group.Apply(static_cast<CanvasGroup&>(*c));
            } else if (rt && (role & kMask)) {
                const Rect mine = RectTransform::ScreenBounds(n, own);
                state.clip = state.clipped ? Intersect(state.clip, mine) : mine;
                state.clipped = true;
            }
        }
    }
    if ((present & kGraphic) && !Flat(n)) {
        for (size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (!c->enabled() || c->IsPendingDestroy() || !(known.Of(i, c) & kGraphic)) continue;
            out.push_back({static_cast<Graphic*>(c), &canvas, own, state.group.alpha,
                           state.group.blocksRaycasts, state.clipped, state.clip});
        }
    }
    for (size_t i = 0; i < n.childCount(); ++i)
        Walk(*n.GetChild(i), state, canvas, rt ? &own : nullptr, out);
}

}  // namespace

void UiTree::RootCanvases(std::vector<Canvas*>& canvases) {
    canvases.clear();
    for (Canvas* c : Canvas::enabledCanvases())
        if (c->isRootCanvas() && c->node()->activeInHierarchy() && !c->IsPendingDestroy())
            canvases.push_back(c);
    InsertionSort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
}

void UiTree::Collect(std::vector<UiGraphicEntry>& out) {
    out.clear();
    static std::vector<Canvas*> canvases;  // reused: the UI runs on the main thread
    RootCanvases(canvases);
    for (Canvas* canvas : canvases) {
        WalkState state;
        // Groups above the canvas node still count.
        if (Node* parent = canvas->node()->parent()) state.group = CanvasGroupState::For(parent);
        Walk(*canvas->node(), state, *canvas, nullptr, out);
    }
}

}  // namespace Engine
