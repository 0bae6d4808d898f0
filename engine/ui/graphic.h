#pragma once
// Base of everything a canvas draws: a coloured shape filling the node's rectangle, which can
// be the target of pointer raycasts.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/overlay_draw_list.h"

namespace Engine {

class Canvas;
class Node;
class RectTransform;

// Turns a graphic's shapes, given in its node's local space, into screen-space triangles.
class UiDraw {
  public:
    UiDraw(OverlayDrawList& list, const Node& node, const Canvas& canvas, float canvasScale,
           const Rect* clip)
        : list_(list), node_(node), canvas_(canvas), canvasScale_(canvasScale), clip_(clip) {}
    const Canvas& canvas() const { return canvas_; }
    // The canvas's scale factor, worked out once for the frame's graphics.
    float canvasScale() const { return canvasScale_; }
    // Corners counter-clockwise from bottom left.
    void Quad(const Texture* texture, const Vector2 local[4], const Vector2 uv[4],
              const Color& color);
    void Quad(const Texture* texture, const Rect& local, const Rect& uv, const Color& color);
    void Triangle(const Texture* texture, const Vector2 local[3], const Vector2 uv[3],
                  const Color& color);

  private:
    OverlayDrawList& list_;
    const Node& node_;
    const Canvas& canvas_;
    float canvasScale_;
    const Rect* clip_;
};

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplies color; buttons tint their target graphic through it.
    Color tintColor = Color::White();

    RectTransform* rectTransform() const;
    // Appends this graphic's triangles, faded by the groups above it; nothing when invisible.
    // `rect` is the node's laid-out rectangle, `canvasScale` the canvas's scale factor.
    void Draw(OverlayDrawList& list, const Canvas& canvas, float canvasScale, const Rect& rect,
              float groupAlpha, const Rect* clip);

    // Whether it paints every pixel of its rectangle in its colour's own opacity (no texture
    // with holes, no partial fill). False unless a graphic knows it: an opaque one lets the
    // renderer leave out what it hides.
    virtual bool PaintsWholeRect() const { return false; }

    // Asks for the memory its next Draw reads beyond the graphic itself, before the first
    // graphic of the frame is drawn: misses on cold memory then overlap instead of coming one
    // graphic after another.
    virtual void PrefetchDrawData() const {}

    void Awake() override;

  protected:
    // Shapes in local space; `tinted` is the final colour (colour, tint and group opacity).
    virtual void OnPopulate(UiDraw& draw, const Rect& rect, const Color& tinted) = 0;
};

}  // namespace Engine
