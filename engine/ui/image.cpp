/*
 * Draws a sprite, or plain white when there is none, as textured shapes inside the rectangle the
 * node was given. OnPopulate settles the texture and the uv rectangle, then the image type picks
 * the path: one quad, a three by three grid with borders, or a partial fill. The paths work in the
 * node's local space and hand their corners to UiDraw, which transforms and queues them. They read
 * the image's fields without changing them; only SetNativeSize writes, and it writes to the rect
 * transform.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {

// Shrinks one side of the rectangle and shares out the space left over by the pivot. A 200x100
// sprite in a 100x100 rectangle has aspect 2 against 1, so the height becomes 50 and a pivot of
// 0.5 moves y up by 25. Empty sizes come back unchanged, which keeps the divisions away from zero.
Rect PreserveAspect(const Rect& r, const Sprite& s, const Vector2& pivot) {
    if (s.rect.width <= 0 || s.rect.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float spriteAspect = s.rect.width / s.rect.height;
    Rect out = r;
    if (spriteAspect > r.width / r.height) {
        out.height = r.width / spriteAspect;
        out.y += (r.height - out.height) * pivot.y;
    } else {
        out.width = r.height * spriteAspect;
        out.x += (r.width - out.width) * pivot.x;
    }
    return out;
}

// A point on the border of the unit square, seen from its centre at an angle in degrees.
Vector2 SquarePoint(float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    const Vector2 dir{std::cos(a), std::sin(a)};
    // Stretches the direction until its longer component is 0.5. At 45 degrees both are about
    // 0.707, so the point is the corner (1, 1). The longer one is never below that, so the divisor
    // cannot be zero.
    const float t = 0.5f / std::max(std::fabs(dir.x), std::fabs(dir.y));
    return Vector2(0.5f) + dir * t;
}

}  // namespace

void Image::SetNativeSize() {
    const Sprite* s = activeSprite();
    auto* rt = rectTransform();
    if (!s || !rt) return;
    const Canvas* canvas = GetComponentInParent<Canvas>();
    const float reference = canvas ? canvas->referencePixelsPerUnit : 100.0f;
    // Sprite pixels per local unit: 200 pixels per unit against a reference of 100 gives 2, so a
    // sprite 300 pixels wide becomes 150 units wide.
    const float ppu = s->pixelsPerUnit / reference;
    if (ppu <= 0) return;
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(Vector2(s->rect.width, s->rect.height) / ppu);
}

void Image::PrefetchDrawData() const {
    const Sprite* s = activeSprite();
    if (!s) return;
    __builtin_prefetch(s);
    // The texture needs no null check, since prefetching a bad address does not fault; the sprite
    // does, because it is read here to find the texture.
    __builtin_prefetch(s->texture.get());
}

void Image::OnPopulate(UiDraw& draw, const Rect& rect, const Color& tinted) {
    const Sprite* s = activeSprite();
    const Texture* tex = s && s->texture ? s->texture.get() : Texture::White().get();
    const Rect uv = s ? s->uvRect() : Rect{0, 0, 1, 1};
    switch (type) {
        case Type::Sliced:
            // Without a border there is nothing to hold at a fixed size, so the sprite is drawn as
            // one stretched quad.
            if (s && s->hasBorder()) {
                DrawSliced(draw, *s, rect, tinted);
                return;
            }
            break;
        case Type::Filled:
            DrawFilled(draw, tex, uv, rect, tinted);
            return;
        case Type::Simple:
            if (s && preserveAspect) {
                draw.Quad(tex, PreserveAspect(rect, *s, rectTransform()->pivot()), uv, tinted);
                return;
            }
            break;
    }
    draw.Quad(tex, rect, uv, tinted);
}

void Image::DrawSliced(UiDraw& draw, const Sprite& s, const Rect& r, const Color& c) const {
    const Texture* tex = s.texture ? s.texture.get() : Texture::White().get();
    const float ppu =
        s.pixelsPerUnit / draw.canvas().referencePixelsPerUnit * pixelsPerUnitMultiplier;
    // Border in local units: x left, y bottom, z right, w top.
    Vector4 b = ppu > 0 ? s.border / ppu : s.border;
    // Borders wider than the rectangle shrink together, as the corners would overlap.
    if (b.x + b.z > r.width && b.x + b.z > 0) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the
        // middle column is left empty.
        const float k = r.width / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > r.height && b.y + b.w > 0) {
        const float k = r.height / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    const Rect uv = s.uvRect();
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    // The uv cuts use the sprite's own border in pixels, not the scaled b, so shrunk borders still
    // show their whole artwork.
    const float us[4] = {uv.x, uv.x + s.border.x / tw, uv.x + uv.width - s.border.z / tw,
                         uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + s.border.y / th, uv.y + uv.height - s.border.w / th,
                         uv.y + uv.height};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Skips columns and rows without extent, as when a border side is zero or the borders
            // use up the rectangle.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            draw.Quad(tex, Rect{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                      Rect{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c);
        }
}

// Cuts the rectangle and its uv by the same fraction, so the picture is cropped, not squeezed.
// With amount 0.25, a width of 200 and the right origin, the quad is 50 wide, starts 150 in, and
// samples the last quarter of the uv. Other origin values fill from the left or the bottom.
void Image::DrawFilled(UiDraw& draw, const Texture* tex, const Rect& uv, const Rect& r,
                       const Color& c) const {
    const float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
        if (amount < 1.0f) {
            DrawRadial(draw, tex, uv, r, c, amount);
            return;
        }
        draw.Quad(tex, r, uv, c);
        return;
    }
    Rect pr = r, pu = uv;
    if (fillMethod == FillMethod::Horizontal) {
        pr.width *= amount;
        pu.width *= amount;
        if (fillOrigin == static_cast<int>(OriginHorizontal::Right)) {
            pr.x = r.x + r.width - pr.width;
            pu.x = uv.x + uv.width - pu.width;
        }
    } else {
        pr.height *= amount;
        pu.height *= amount;
        if (fillOrigin == static_cast<int>(OriginVertical::Top)) {
            pr.y = r.y + r.height - pr.height;
            pu.y = uv.y + uv.height - pu.height;
        }
    }
    draw.Quad(tex, pr, pu, c);
}

void Image::DrawRadial(UiDraw& draw, const Texture* tex, const Rect& uv, const Rect& r,
                       const Color& c, float amount) const {
    // The sweep is cut in the unit square of the sprite, so it follows the image's corners
    // whatever its aspect: a fan from the centre through every corner the sweep passes.
    static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    // The origin is a plain int, so it is clamped before it indexes the table.
    const float start = kStart[std::clamp(fillOrigin, 0, 3)];
    const float sign = fillClockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;
    // Room for the start, at most four corners and the end.
    Vector2 points[6];
    int count = 0;
    points[count++] = SquarePoint(start);
    // Starts lie mid-side, so corners come 45, 135, 225 and 315 degrees later. An amount of 0.5
    // sweeps 180 and passes two, giving four points and three triangles. A sweep ending exactly on
    // a corner adds it once, as the end point.
    for (float corner = 45.0f; corner < sweep; corner += 90.0f)
        points[count++] = SquarePoint(start + sign * corner);
    points[count++] = SquarePoint(start + sign * sweep);

    auto local = [&](const Vector2& q) {
        return Vector2(r.x + q.x * r.width, r.y + q.y * r.height);
    };
    auto tc = [&](const Vector2& q) {
        return Vector2(uv.x + q.x * uv.width, uv.y + q.y * uv.height);
    };
    const Vector2 centre{0.5f, 0.5f};
    for (int i = 0; i + 1 < count; ++i) {
        // Counter-clockwise whichever way the fill runs.
        const Vector2 a = fillClockwise ? points[i + 1] : points[i];
        const Vector2 b = fillClockwise ? points[i] : points[i + 1];
        const Vector2 p[3] = {local(centre), local(a), local(b)};
        const Vector2 t[3] = {tc(centre), tc(a), tc(b)};
        draw.Triangle(tex, p, t, c);
    }
}

// Registered names are strings apart from the C++ identifiers: renaming a member does not change
// them.
void RegisterImageTypes() {
    Reflect::Enum<Image::Type>("ImageType", {{"Simple", Image::Type::Simple},
                                             {"Sliced", Image::Type::Sliced},
                                             {"Filled", Image::Type::Filled}});
    Reflect::Enum<Image::FillMethod>("FillMethod", {{"Horizontal", Image::FillMethod::Horizontal},
                                                    {"Vertical", Image::FillMethod::Vertical},
                                                    {"Radial360", Image::FillMethod::Radial360}});
    Reflect::Component<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)  // "type" names the component
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

}  // namespace Engine
