#pragma once
// The rectangle of a UI node: anchors in the parent's rectangle, a pivot, the pivot's offset
// from its anchor point and the size beyond the anchors' span. It drives the node's local
// position, so node transforms (and tweens of them) see UI nodes where they are drawn.
#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/screen.h"

namespace Engine {

class Canvas;
class Node;

class RectTransform : public Component {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& anchoredPosition() const;
    const Vector2& sizeDelta() const { return sizeDelta_; }
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetPivot(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    // Move one edge pair of the rectangle relative to its anchors, keeping the other edges.
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    // Size along one axis, whatever the anchors' span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors, pivot, position and size in one go (templates and tests).
    void Set(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot,
             const Vector2& anchoredPosition, const Vector2& sizeDelta);
    // Anchors over the whole parent with the given offsetMin / offsetMax (zero: fill it).
    void Stretch(const Vector2& offsetMin = {0, 0}, const Vector2& offsetMax = {0, 0});

    // The rectangle in the node's own space, relative to the pivot.
    Rect rect() const;
    // Corners in world space (screen pixels under an overlay canvas): bottom left, top left,
    // top right, bottom right.
    std::array<Vector3, 4> GetWorldCorners();
    // Axis-aligned screen rectangle around the world corners.
    Rect ScreenRect();
    // Whether a screen point lies inside the (possibly rotated or scaled) rectangle.
    bool ContainsScreenPoint(const Vector2& point);

    RectTransform* parentRect() const;

    // Writes the node's local position from the rectangle; a local position changed from
    // outside since the last write is taken over as the new anchored position first.
    void SyncSelf();
    // SyncSelf for a layout pass walking down the tree, which knows the parent's rectangle
    // (null: no parent rectangle) and whether this is the root canvas; returns rect().
    Rect SyncInLayout(const Rect* parentRect, const Canvas* rootCanvasHere);
    // Axis-aligned screen box around a local rectangle of a node.
    static Rect ScreenBounds(const Node& node, const Rect& local);
    // SyncSelf on every rectangle from the top of the UI tree down to this one.
    void SyncChain();
    // SyncSelf on this rectangle and every rectangle below it.
    void SyncSubtree();

    void Awake() override { SyncSelf(); }

  private:
    friend struct RectTransformFields;
    // What rect() worked out last, with what it was worked out from. It holds while no
    // rectangle's anchors, pivot or size and no node's parent or components changed (the
    // version) and the root canvas at the top of the chain keeps its size (the screen and its
    // scaler's settings, read afresh each time).
    struct Layout {
        uint64_t version = 0;  // LayoutVersion() when worked out; never 0
        Canvas* rootCanvas = nullptr;
        Vector2 canvasSize{0, 0};
        Rect rect{};
        RectTransform* parent = nullptr;  // on the parent node
        Rect parentRect{};                // its rect()
        bool isRootCanvas = false;
    };
    static uint64_t LayoutVersion();
    // Every rectangle's rect() is worked out again after this.
    static void FieldsChanged() { ++fieldsVersion_; }
    // Stores a layout field, counting it as a change unless it held those bits already.
    static void Assign(Vector2& field, const Vector2& value);
    // layout_ brought up to date. canvasSize: the root canvas's size as a child's current
    // layout has it, which spares asking the canvas again (null: ask it).
    const Layout& CurrentLayout(const Vector2* canvasSize = nullptr) const;
    RectTransform* FindParentRect() const;
    // SyncSelf with the layout worked out already.
    void SyncWith(const Layout& layout);
    // SyncChain, handing back this rectangle's layout.
    const Layout& SyncChainLayout(const Vector2* canvasSize = nullptr);
    Vector2 AnchorReference() const;
    Rect RectIn(const Rect* parentRect, const Canvas* rootCanvasHere) const;
    Vector2 AnchorReferenceIn(const Rect* parentRect) const;
    void WritePosition(const Vector2& anchorReference);
    static void SyncBelow(Node& parent);

    static inline uint64_t fieldsVersion_ = 1;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
    Vector2 written_{0, 0};
    bool synced_ = false;
    // Last: the layout pass walking every rectangle each frame reads only the fields above.
    mutable Layout layout_;
};

}  // namespace Engine
