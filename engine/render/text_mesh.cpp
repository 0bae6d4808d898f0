/*
 * Turns a label's text into textured world-space quads: it lays the string out in glyph pixels,
 * scales it by characterSize and takes each corner through the node's matrix.
 */
#include "engine/render/text_mesh.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace Engine {

void AddTextMeshGlyphs(TextMesh& label, std::vector<GlyphQuad>& out) {
    if (label.text.empty() || label.fontSize <= 0) return;
    // The default font is stored in the label, so later calls find it there.
    if (!label.font) label.font = Font::Default();
    Font* font = label.font.get();
    if (!font) return;
    const int size = std::clamp(label.fontSize, 1, Font::kMaxPixelSize);
    // An empty rect with a centred anchor puts the text's middle on the node's origin.
    const TextLayout layout = TextLayout::Build(
        *font, label.text, Rect{}, {static_cast<float>(size), TextAnchor::MiddleCenter, false});
    const Matrix4x4& model = label.node()->localToWorldMatrix();
    // At the default 0.02, 50 glyph pixels span one unit before the node's own scale.
    const float k = label.characterSize;
    const auto world = [&](float x, float y) {
        return Vector3(model * Vector4(x * k, y * k, 0, 1));
    };
    for (const auto& placed : layout.glyphs) {
        const Font::Glyph& g = font->GetGlyph(placed.codepoint, size);
        // A glyph without a page has no image to draw, so it adds no quad.
        if (g.page < 0) continue;
        const float x0 = placed.pen.x + g.box.x, y0 = placed.pen.y + g.box.y;
        const float x1 = x0 + g.box.width, y1 = y0 + g.box.height;
        out.push_back({font->page(g.page),
                       {world(x0, y0), world(x1, y0), world(x1, y1), world(x0, y1)},
                       g.uv,
                       label.color});
    }
}

}  // namespace Engine
