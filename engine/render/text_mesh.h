#pragma once
// A world-space label: a line of text centred on its node, in the node's x-y plane facing the
// node's back (-z), so a node looking away from the camera reads it the right way round.
// Unlit, drawn with the particles and lines, hidden behind solid meshes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/screen.h"

namespace Engine {

class Font;
class Texture;

class TextMesh final : public Component {
  public:
    std::string text;
    Color color = Color::White();
    int fontSize = 32;            // pixels per em the glyphs are rasterised at
    float characterSize = 0.02f;  // world units per glyph pixel
    std::shared_ptr<Font> font;   // the shipped sans-serif font when empty
};

// One glyph of a label, in world space.
struct GlyphQuad {
    const Texture* page;
    Vector3 corners[4];  // bottom left, bottom right, top right, top left
    Rect uv;
    Color color;
};

// Adds the label's glyphs at the node's world transform.
void AddTextMeshGlyphs(TextMesh& label, std::vector<GlyphQuad>& out);

}  // namespace Engine
