#pragma once
// Lines and glyph positions of a text in a rectangle: explicit line breaks, word wrap (a word
// longer than the line breaks between letters), alignment and line spacing.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/screen.h"

namespace Engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextLayoutSettings {
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          // at the rectangle's width
    bool truncate = false;     // drop the lines that do not fit the rectangle's height
    float lineSpacing = 1.0f;  // times the font's line height
};

struct TextLayout {
    struct PlacedGlyph {
        uint32_t codepoint;
        Vector2 pen;  // on the baseline, local units
    };
    struct Line {
        size_t firstGlyph, glyphCount;
        float width;
    };
    std::vector<PlacedGlyph> glyphs;  // visible characters only (no spaces or breaks)
    std::vector<Line> lines;
    float width = 0;   // the widest line
    float height = 0;  // lines times line height

    static TextLayout Build(const Font& font, std::string_view utf8, const Rect& rect,
                            const TextLayoutSettings& settings);
};

// Code points of UTF-8 text; malformed bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace Engine
