#pragma once
// A label: a string in one font, size and colour, aligned in the node's rectangle, wrapped at
// its width and broken at explicit line breaks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace Engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
  public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

    std::string text;
    std::shared_ptr<Font> font;  // the shipped sans-serif font when empty
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // Lines beyond the rectangle still show unless truncated.
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1.0f;

    // Width of the longest line without wrapping; height of the text wrapped at the current
    // width. Canvas units.
    float preferredWidth();
    float preferredHeight();
    // The current layout in the node's local space.
    const TextLayout& layout();

    void PrefetchDrawData() const override;

  protected:
    void OnPopulate(UiDraw& draw, const Rect& rect, const Color& tinted) override;

  private:
    Font* ActiveFont();
    const TextLayout& LayoutFor(const Rect& rect, bool wrap, bool truncate);

    struct Key {
        std::string text;
        const Font* font = nullptr;
        int fontSize = 0;
        TextAnchor alignment{};
        bool wrap = false, truncate = false;
        float lineSpacing = 0;
        Rect rect{};
    };
    // A glyph's quad in local units, for the layout and the pixel size it was worked out for:
    // a text that stays as it is draws from these without asking the font again.
    struct GlyphQuad {
        Rect box, uv;
        const Texture* page;
    };
    void BuildGlyphQuads(Font& font, int pixelSize);

    Key key_;
    TextLayout layout_;
    bool hasLayout_ = false;
    uint64_t layoutVersion_ = 0;  // counts the layouts built
    std::vector<GlyphQuad> glyphQuads_;
    uint64_t glyphQuadsVersion_ = 0;  // the layout they were made for; none until the first
    int glyphQuadsPixelSize_ = 0;
};

}  // namespace Engine
