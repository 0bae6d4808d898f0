/*
 * Turns a string into textured quads through two caches. LayoutFor keeps one layout in local
 * units, keyed by all its inputs; OnPopulate keeps the glyph quads made from it at one pixel size.
 * layoutVersion_ links the two: each rebuilt layout raises it, which makes the older quads stale.
 * Measuring and drawing share the single layout slot, so a measurement with other settings causes
 * the next draw to lay out again.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/assets/reflection.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

Font* Text::ActiveFont() {
    // The default is stored in the public field, so later reads of font see it. The result can
    // still be null, which callers check.
    if (!font) font = Font::Default();
    return font.get();
}

// The returned reference is to layout_ itself: the next call with different inputs overwrites what
// it shows.
const TextLayout& Text::LayoutFor(const Rect& rect, bool wrap, bool truncate) {
    Font* f = ActiveFont();
    // The string is compared last, so a difference in a cheaper field settles the matter first.
    const bool same = hasLayout_ && key_.font == f && key_.fontSize == fontSize &&
                      key_.alignment == alignment && key_.wrap == wrap &&
                      key_.truncate == truncate && key_.lineSpacing == lineSpacing &&
                      key_.rect == rect && key_.text == text;
    if (same) return layout_;
    key_ = {text, f, fontSize, alignment, wrap, truncate, lineSpacing, rect};
    hasLayout_ = true;
    // The first layout gets version 1, so quads still marked 0 never pass for current.
    ++layoutVersion_;
    layout_ = f ? TextLayout::Build(
                      *f, text, rect,
                      {static_cast<float>(fontSize), alignment, wrap, truncate, lineSpacing})
                : TextLayout{};
    return layout_;
}

const TextLayout& Text::layout() {
    const RectTransform* rt = rectTransform();
    return LayoutFor(rt ? rt->rect() : Rect{}, horizontalOverflow == HorizontalWrapMode::Wrap,
                     verticalOverflow == VerticalWrapMode::Truncate);
}

float Text::preferredWidth() {
    // Alignment in an empty rectangle moves the glyphs but leaves the measured line widths alone.
    return LayoutFor({}, false, false).width;
}

float Text::preferredHeight() {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // Height has no bearing on wrapping, and zeroing it keeps the cache key the same when only the
    // node's height changes.
    r.height = 0;
    return LayoutFor(r, horizontalOverflow == HorizontalWrapMode::Wrap, false).height;
}

void Text::PrefetchDrawData() const {
    // The strings compared to see whether the layout still holds, and the quads drawn from it.
    __builtin_prefetch(text.data());
    __builtin_prefetch(key_.text.data());
    const char* quads = reinterpret_cast<const char*>(glyphQuads_.data());
    const size_t bytes = glyphQuads_.size() * sizeof(GlyphQuad);
    // One request per 64 bytes, a common cache line size: 400 bytes of quads take 7 requests.
    for (size_t i = 0; i < bytes; i += 64) __builtin_prefetch(quads + i);
}

void Text::OnPopulate(UiDraw& draw, const Rect& rect, const Color& tinted) {
    Font* f = ActiveFont();
    if (!f || text.empty() || fontSize <= 0) return;
    LayoutFor(rect, horizontalOverflow == HorizontalWrapMode::Wrap,
              verticalOverflow == VerticalWrapMode::Truncate);
    // Rasterise at the size the glyphs cover on screen, so they stay sharp at any scale.
    const float scale = draw.canvasScale();
    // Font size 14 at scale 1.5 gives 21 pixels. The lower bound of 1 keeps BuildGlyphQuads from
    // dividing by zero.
    const int pixelSize =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)), 1,
                   Font::kMaxPixelSize);
    // A change of canvas scale alone rebuilds the quads but not the layout, which is in local
    // units. Colour is passed at draw time, so a new tint rebuilds neither.
    if (glyphQuadsVersion_ != layoutVersion_ || glyphQuadsPixelSize_ != pixelSize) {
        glyphQuadsVersion_ = layoutVersion_;
        glyphQuadsPixelSize_ = pixelSize;
        BuildGlyphQuads(*f, pixelSize);
    }
    for (const GlyphQuad& q : glyphQuads_) draw.Quad(q.page, q.box, q.uv, tinted);
}

void Text::BuildGlyphQuads(Font& font, int pixelSize) {
    // Converts raster pixels back to local units: size 14 rasterised at 21 gives 2/3, so a box 12
    // pixels wide covers 8 units.
    const float toLocal = static_cast<float>(fontSize) / static_cast<float>(pixelSize);
    glyphQuads_.clear();
    for (const auto& g : layout_.glyphs) {
        const Font::Glyph& glyph = font.GetGlyph(g.codepoint, pixelSize);
        // A negative page means there is no texture to draw this glyph from.
        if (glyph.page < 0) continue;
        // The pen is already in local units; only the glyph's own box needs scaling.
        const Rect box{g.pen.x + glyph.box.x * toLocal, g.pen.y + glyph.box.y * toLocal,
                       glyph.box.width * toLocal, glyph.box.height * toLocal};
        glyphQuads_.push_back({box, glyph.uv, font.page(glyph.page)});
    }
}

// Ties the names to the enum values and exposes the public settings. The cache members stay
// unregistered, as they are derived from these.
void RegisterTextTypes() {
    Reflect::Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                             {"UpperCenter", TextAnchor::UpperCenter},
                                             {"UpperRight", TextAnchor::UpperRight},
                                             {"MiddleLeft", TextAnchor::MiddleLeft},
                                             {"MiddleCenter", TextAnchor::MiddleCenter},
                                             {"MiddleRight", TextAnchor::MiddleRight},
                                             {"LowerLeft", TextAnchor::LowerLeft},
                                             {"LowerCenter", TextAnchor::LowerCenter},
                                             {"LowerRight", TextAnchor::LowerRight}});
    Reflect::Enum<HorizontalWrapMode>(
        "HorizontalWrapMode",
        {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    Reflect::Enum<VerticalWrapMode>("VerticalWrapMode", {{"Truncate", VerticalWrapMode::Truncate},
                                                         {"Overflow", VerticalWrapMode::Overflow}});
    Reflect::Component<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("lineSpacing", &Text::lineSpacing);
}

}  // namespace Engine
