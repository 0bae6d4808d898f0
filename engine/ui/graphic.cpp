#include "engine/ui/graphic.h"

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

void UiDraw::Quad(const Texture* texture, const Vector2 local[4], const Vector2 uv[4],
                  const Color& color) {
    // The plane's two axes and its origin: the full product with (x, y, 0, 1) only adds zeros
    // and multiplies by one beyond these sums, in the same order.
    const Matrix4x4& m = node_.localToWorldMatrix();
    const Vector2 ax(m[0]), ay(m[1]), origin(m[3]);
    Vector2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = ax * local[i].x + ay * local[i].y + origin;
    list_.AddQuad(texture, p, uv, color, clip_);
}

void UiDraw::Quad(const Texture* texture, const Rect& r, const Rect& u, const Color& color) {
    const Vector2 p[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    const Vector2 uv[4] = {
        {u.x, u.y}, {u.x + u.width, u.y}, {u.x + u.width, u.y + u.height}, {u.x, u.y + u.height}};
    Quad(texture, p, uv, color);
}

void UiDraw::Triangle(const Texture* texture, const Vector2 local[3], const Vector2 uv[3],
                      const Color& color) {
    // A quad whose last two corners coincide: its second triangle has no area.
    const Vector2 p[4] = {local[0], local[1], local[2], local[2]};
    const Vector2 u[4] = {uv[0], uv[1], uv[2], uv[2]};
    Quad(texture, p, u, color);
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Graphic::Draw(OverlayDrawList& list, const Canvas& canvas, float canvasScale, const Rect& rect,
                   float groupAlpha, const Rect* clip) {
    Color tinted = color * tintColor;
    tinted.a *= groupAlpha;
    if (tinted.a <= 0.0f) return;
    UiDraw draw(list, *node(), canvas, canvasScale, clip);
    OnPopulate(draw, rect, tinted);
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) node()->AddComponent<RectTransform>();
}

void RegisterGraphicTypes() {
    Reflect::Struct<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace Engine
