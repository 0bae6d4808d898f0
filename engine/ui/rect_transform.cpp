/*
 * Works out UI rectangles from anchors, pivot and size, and turns them into local positions on the
 * nodes. CurrentLayout computes a rectangle on demand, parent first, and caches it until the
 * shared version or the root canvas size changes. The Sync methods then write positions from those
 * layouts, while SyncInLayout serves a top-down pass and takes the parent rectangle from its
 * caller. Position changes made directly on a node flow back into anchoredPosition_, by comparing
 * the node with the last position written.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/ui/canvas.h"

namespace Engine {

// A friend of RectTransform, so the private members can be named when registering.
struct RectTransformFields {
    // Written straight into the member, so the rectangles worked out before are dropped here.
    static bool ReadLayoutField(Vector2& out, const Json& j, ReadContext& ctx) {
        const bool ok = ReadValue(out, j, ctx);
        RectTransform::FieldsChanged();
        return ok;
    }
    static bool Register() {
        // anchoredPosition goes without the special reader: it moves the node but enters into no
        // cached rectangle.
        Reflect::Component<RectTransform>("RectTransform")
            .Field("anchorMin", &RectTransform::anchorMin_, ReadLayoutField)
            .Field("anchorMax", &RectTransform::anchorMax_, ReadLayoutField)
            .Field("pivot", &RectTransform::pivot_, ReadLayoutField)
            .Field("anchoredPosition", &RectTransform::anchoredPosition_)
            .Field("sizeDelta", &RectTransform::sizeDelta_, ReadLayoutField);
        return true;
    }
};

namespace {

// Null for a missing node, a node without a canvas, and a canvas that is not a root one.
Canvas* RootCanvasOn(const Node* n) {
    auto* c = n ? n->GetComponent<Canvas>() : nullptr;
    return c && c->isRootCanvas() ? c : nullptr;
}
}  // namespace

uint64_t RectTransform::LayoutVersion() {
    return fieldsVersion_ + Node::structureVersion();
}

void RectTransform::Assign(Vector2& field, const Vector2& value) {
    // Bit for bit, so a zero changing its sign still counts.
    if (SameBits(field.x, value.x) && SameBits(field.y, value.y)) return;
    field = value;
    FieldsChanged();
}

// Looks at the direct parent node only. A plain node in between ends the chain, and the rectangle
// below it is laid out as if it had no parent.
RectTransform* RectTransform::FindParentRect() const {
    Node* p = node() ? node()->parent() : nullptr;
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

RectTransform* RectTransform::parentRect() const {
    return CurrentLayout().parent;
}

// With a parent 800 wide, anchors 0 to 1 and a sizeDelta of -20, the width is 800 * 1 - 20 = 780,
// and a pivot of 0.5 puts x at -390. A root canvas takes the canvas size and ignores sizeDelta;
// without a parent, sizeDelta is the whole size.
Rect RectTransform::RectIn(const Rect* parent, const Canvas* rootCanvasHere) const {
    Vector2 size = sizeDelta_;
    if (rootCanvasHere)
        size = rootCanvasHere->size();
    else if (parent)
        size += Vector2(parent->width, parent->height) * (anchorMax_ - anchorMin_);
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

const RectTransform::Layout& RectTransform::CurrentLayout(const Vector2* canvasSize) const {
    const uint64_t version = LayoutVersion();
    // The version is compared before rootCanvas is followed, so the pointer is used only while the
    // node structure it was found in still stands.
    Layout& l = layout_;
    // Worked out at this version, the chain leads to the same root canvas as the child's did.
    if (l.version == version &&
        (!l.rootCanvas || (canvasSize ? *canvasSize : l.rootCanvas->size()) == l.canvasSize))
        return l;
    l = Layout{};
    l.parent = FindParentRect();
    // Recursion brings the parent up to date first, since its rectangle feeds this one.
    const Layout* p = l.parent ? &l.parent->CurrentLayout() : nullptr;
    if (p) l.parentRect = p->rect;
    if (Canvas* canvas = RootCanvasOn(node())) {
        l.rootCanvas = canvas;
        l.canvasSize = canvas->size();
        l.isRootCanvas = true;
        l.rect = {-pivot_.x * l.canvasSize.x, -pivot_.y * l.canvasSize.y, l.canvasSize.x,
                  l.canvasSize.y};
    } else if (p) {
        // Carried down from the parent, so a canvas resize is noticed at any depth and not just
        // next to the canvas.
        l.rootCanvas = p->rootCanvas;
        l.canvasSize = p->canvasSize;
        l.rect = RectIn(&p->rect, nullptr);
    } else {
        l.rect = RectIn(nullptr, nullptr);
    }
    l.version = version;
    return l;
}

Rect RectTransform::rect() const {
    return CurrentLayout().rect;
}

// The point in the parent's space that anchoredPosition counts from. For a parent with x -400 and
// width 800, anchors 0.25 to 0.75 and pivot 0 give -400 + 800 * 0.25 = -200; pivot 1 would give
// 200.
Vector2 RectTransform::AnchorReferenceIn(const Rect* p) const {
    if (!p) return {0, 0};
    const Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return Vector2(p->x, p->y) + Vector2(p->width, p->height) * anchor;
}

Vector2 RectTransform::AnchorReference() const {
    const Layout& l = CurrentLayout();
    return AnchorReferenceIn(l.parent ? &l.parentRect : nullptr);
}

const Vector2& RectTransform::anchoredPosition() const {
    // A tween or script may have moved the node itself since the last layout.
    if (synced_ && node()) {
        // A node found at x 30 with its reference at -200 reads as an anchored x of 230. The root
        // canvas is left out because the canvas places that node itself.
        const Vector3& lp = node()->localPosition();
        if ((lp.x != written_.x || lp.y != written_.y) && !CurrentLayout().isRootCanvas)
            anchoredPosition_ = Vector2(lp.x, lp.y) - AnchorReference();
    }
    return anchoredPosition_;
}

// Needs a node. The node's z is kept, and a node already in place is not written again.
void RectTransform::WritePosition(const Vector2& reference) {
    Node* n = node();
    const Vector3& lp = n->localPosition();
    // A tween or script may have moved the node itself since the last layout.
    if (synced_ && (lp.x != written_.x || lp.y != written_.y))
        anchoredPosition_ = Vector2(lp.x, lp.y) - reference;
    const Vector2 target = reference + anchoredPosition_;
    if (lp.x != target.x || lp.y != target.y) n->SetLocalPosition({target.x, target.y, lp.z});
    written_ = target;
    // Until this first write, the node's own position is not taken over, so a loaded
    // anchoredPosition wins.
    synced_ = true;
}

void RectTransform::SyncSelf() {
    if (node()) SyncWith(CurrentLayout());
}

void RectTransform::SyncWith(const Layout& l) {
    if (l.isRootCanvas) {
        l.rootCanvas->PlaceOverScreen();
        return;
    }
    WritePosition(AnchorReferenceIn(l.parent ? &l.parentRect : nullptr));
}

// Skips the cached layout, so the caller must visit parents before children and hand each returned
// rectangle down.
Rect RectTransform::SyncInLayout(const Rect* parent, const Canvas* rootCanvasHere) {
    if (rootCanvasHere) {
        const_cast<Canvas*>(rootCanvasHere)->ApplyScreenTransform();
        return RectIn(nullptr, rootCanvasHere);
    }
    WritePosition(AnchorReferenceIn(parent));
    return RectIn(parent, nullptr);
}

// All four corners are needed because rotation can make any of them the extreme one: a 100 by 100
// square turned by 45 degrees gives a box about 141 wide.
Rect RectTransform::ScreenBounds(const Node& node, const Rect& r) {
    const Matrix4x4& m = node.localToWorldMatrix();
    const Vector2 corners[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    Vector2 lo(INFINITY), hi(-INFINITY);
    for (const Vector2& c : corners) {
        const Vector2 p(m * Vector4(c, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Recursive rather than through a list: these run several times a frame (hit tests, scroll
// views), and the depth is a UI tree's.
void RectTransform::SyncChain() {
    SyncChainLayout();
}

const RectTransform::Layout& RectTransform::SyncChainLayout(const Vector2* canvasSize) {
    // Moving the nodes above changes no rectangle: the layout stays current.
    const Layout& l = CurrentLayout(canvasSize);
    // The size is handed up only if the root canvas lies above this node. When this node is the
    // root canvas, rectangles above it do not depend on its size and must check their own. Parents
    // are written before this node.
    if (l.parent)
        l.parent->SyncChainLayout(l.rootCanvas && !l.isRootCanvas ? &l.canvasSize : nullptr);
    if (node()) SyncWith(l);
    return l;
}

// Unlike SyncSelf, this needs a node.
void RectTransform::SyncSubtree() {
    SyncSelf();
    SyncBelow(*node());
}

void RectTransform::SyncBelow(Node& parent) {
    for (auto& child : parent.children()) {
        if (auto* rt = child->GetComponent<RectTransform>()) rt->SyncSelf();
        // Descends through nodes without a rectangle too, so rectangles further down are still
        // reached.
        SyncBelow(*child);
    }
}

// With an anchored position of 10, a sizeDelta of 100 and a pivot of 0.5, offsetMin is 10 - 50 =
// -40 and offsetMax is 10 + 50 = 60.
Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vector2(1) - pivot_);
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    anchoredPosition();
    Assign(anchorMin_, v);
    // Children are anchored inside this rectangle, so their positions must be written again as
    // well.
    SyncSubtree();
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    anchoredPosition();
    Assign(anchorMax_, v);
    SyncSubtree();
}
void RectTransform::SetPivot(const Vector2& v) {
    anchoredPosition();
    Assign(pivot_, v);
    SyncSubtree();
}
void RectTransform::SetAnchoredPosition(const Vector2& v) {
    anchoredPosition_ = v;
    // Only this node is written: no rectangle changes size, and the children's local positions are
    // relative to it.
    if (node()) {
        written_ = Vector2(node()->localPosition());  // the new value wins over outside moves
        SyncSelf();
    }
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    anchoredPosition();
    Assign(sizeDelta_, v);
    SyncSubtree();
}

// Size and position change together to hold the upper edges. From offsets -40 and 60 with pivot
// 0.5, a new minimum of -20 gives size 80 and position 20, so the maximum stays 20 + 40 = 60.
void RectTransform::SetOffsetMin(const Vector2& v) {
    const Vector2 offset = v - offsetMin();
    Assign(sizeDelta_, sizeDelta_ - offset);
    SetAnchoredPosition(anchoredPosition_ + offset * (Vector2(1) - pivot_));
    SyncSubtree();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 offset = v - offsetMax();
    Assign(sizeDelta_, sizeDelta_ + offset);
    // Moving by the pivot's share of the growth keeps the lower edges where they were.
    SetAnchoredPosition(anchoredPosition_ + offset * pivot_);
    SyncSubtree();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const RectTransform* parent = parentRect();
    const Rect p = parent ? parent->rect() : Rect{};
    const float parentSize = i == 0 ? p.width : p.height;
    Vector2 delta = sizeDelta_;
    // A parent 800 wide with anchors 0.25 to 0.75 already spans 400, so a wanted width of 300
    // stores -100. Without a parent the span counts as 0.
    delta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::Set(const Vector2& aMin, const Vector2& aMax, const Vector2& pivot,
                        const Vector2& position, const Vector2& size) {
    Assign(anchorMin_, aMin);
    Assign(anchorMax_, aMax);
    Assign(pivot_, pivot);
    Assign(sizeDelta_, size);
    // Comes after the anchors and pivot, so the position is applied against the new reference
    // point.
    SetAnchoredPosition(position);
    SyncSubtree();
}

// Offsets of 10 and -10 with pivot 0.5 give a sizeDelta of -20 and a position of 0: a margin of 10
// on both sides.
void RectTransform::Stretch(const Vector2& oMin, const Vector2& oMax) {
    const Vector2 size = oMax - oMin;
    const Vector2 position = oMin + size * pivot_;
    Set({0, 0}, {1, 1}, pivot_, position, size);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
    // Syncs the whole chain first, because the corners go through the node transforms above as
    // well.
    const Rect r = SyncChainLayout().rect;
    Node* n = node();
    return {n->TransformPoint({r.x, r.y, 0}), n->TransformPoint({r.x, r.y + r.height, 0}),
            n->TransformPoint({r.x + r.width, r.y + r.height, 0}),
            n->TransformPoint({r.x + r.width, r.y, 0})};
}

Rect RectTransform::ScreenRect() {
    return ScreenBounds(*node(), SyncChainLayout().rect);
}

bool RectTransform::ContainsScreenPoint(const Vector2& point) {
    const Rect r = SyncChainLayout().rect;
    const Vector3 scale = node()->lossyScale();
    // A zero scale has no inverse, so a collapsed rectangle contains no point.
    if (scale.x == 0 || scale.y == 0) return false;
    const Vector3 local = node()->InverseTransformPoint({point.x, point.y, 0});
    // Edges count as inside on both ends.
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y &&
           local.y <= r.y + r.height;
}

void RegisterRectTransformTypes() {
    RectTransformFields::Register();
}

}  // namespace Engine
