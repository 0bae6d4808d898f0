/*
 * Decodes UTF-8, cuts it into lines and places each visible glyph on a baseline. Build splits at
 * line breaks, wraps each paragraph through WrapParagraph, drops lines that do not fit, and only
 * then aligns, because vertical alignment needs the final line count. Spans index the decoded code
 * points, not the bytes. Measure and the placement loop must add advances and kerning alike, or
 * aligned lines would miss their edge.
 */
#include "engine/ui/text_layout.h"

#include <cmath>

#include "engine/ui/font.h"

namespace Engine {

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    // Each byte yields at most one code point, so the vector never has to grow.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<uint8_t>(s[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a character.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra == 0   ? b
                      : extra == 1 ? (b & 0x1Fu)
                      : extra == 2 ? (b & 0x0Fu)
                                   : (b & 0x07u);
        // Checks that the last continuation byte is inside the string before the loop reads it.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
            if ((c >> 6) != 2) ok = false;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, surrogates and values past the Unicode range: C0 80 decodes to
        // 0, below the two-byte minimum 0x80. Testing ok first keeps an extra of -1 from indexing
        // kMin.
        if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips one byte only, so a good character after a broken one survives: E2 41 gives
            // U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

namespace {

bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

// Width of cps[begin, end) without its trailing spaces.
float Measure(const Font& font, const std::vector<uint32_t>& cps, size_t begin, size_t end,
              float size) {
    while (end > begin && IsSpace(cps[end - 1])) --end;
    float x = 0;
    for (size_t i = begin; i < end; ++i) {
        if (i > begin) x += font.Kerning(cps[i - 1], cps[i], size);
        x += font.Advance(cps[i], size);
    }
    return x;
}

struct Span {
    size_t begin, end;
};

// Greedy wrap. With letters one unit wide, no kerning and width 7, "one two three" overflows at
// the 't' of "three" and is cut after the second space, giving "one two " and "three".
void WrapParagraph(const Font& font, const std::vector<uint32_t>& cps, Span para, float width,
                   float size, std::vector<Span>& out) {
    size_t lineStart = para.begin, lastBreak = para.begin;
    for (size_t i = para.begin; i < para.end; ++i) {
        if (IsSpace(cps[i])) {
            lastBreak = i + 1;  // spaces may run past the edge
            continue;
        }
        // A line's first character is accepted at any width, so each line holds at least one and
        // the cutting moves forward.
        if (i == lineStart || Measure(font, cps, lineStart, i + 1, size) <= width + 1e-3f) continue;
        const size_t cut = lastBreak > lineStart ? lastBreak : i;  // whole words when possible
        out.push_back({lineStart, cut});
        lineStart = lastBreak = cut;
    }
    // Runs for an empty paragraph too, which is how a blank line keeps its height.
    out.push_back({lineStart, para.end});
}

}  // namespace

TextLayout TextLayout::Build(const Font& font, std::string_view utf8, const Rect& rect,
                             const TextLayoutSettings& s) {
    TextLayout layout;
    std::vector<uint32_t> cps = DecodeUtf8(utf8);
    std::erase(cps, static_cast<uint32_t>('\r'));
    const float size = s.fontSize;

    std::vector<Span> spans;
    size_t start = 0;
    // Goes one past the end, so the end of the text closes the last paragraph: "a\n" gives two
    // lines and an empty string one.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != '\n') continue;
        if (s.wrap && rect.width > 0)
            WrapParagraph(font, cps, {start, i}, rect.width, size, spans);
        else
            spans.push_back({start, i});
        start = i + 1;
    }

    const float lineHeight = font.LineHeight(size) * s.lineSpacing;
    if (s.truncate && lineHeight > 0) {
        // The small tolerance keeps a line that misses only by rounding.
        const auto fit = static_cast<size_t>(std::floor((rect.height + 1e-3f) / lineHeight));
        if (spans.size() > fit) spans.resize(fit);
    }
    layout.height = lineHeight * static_cast<float>(spans.size());

    // Relies on the declaration order of TextAnchor: MiddleRight is 5, so column 2 and row 1.
    const int column = static_cast<int>(s.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(s.alignment) / 3;     // upper, middle, lower
    // y grows upwards. In a rectangle from 0 to 100, text 40 high and centred has its top at 70.
    const float top = row == 0   ? rect.y + rect.height
                      : row == 1 ? rect.y + (rect.height + layout.height) * 0.5f
                                 : rect.y + layout.height;
    float baseline = top - font.Ascent(size);
    for (const Span& span : spans) {
        const float w = Measure(font, cps, span.begin, span.end, size);
        layout.width = std::max(layout.width, w);
        float x = column == 0   ? rect.x
                  : column == 1 ? rect.x + (rect.width - w) * 0.5f
                                : rect.x + rect.width - w;
        Line line{layout.glyphs.size(), 0, w};
        for (size_t i = span.begin; i < span.end; ++i) {
            if (i > span.begin) x += font.Kerning(cps[i - 1], cps[i], size);
            // Spaces move the pen but place no glyph, so glyphCount can be smaller than the span.
            if (!IsSpace(cps[i])) layout.glyphs.push_back({cps[i], {x, baseline}});
            x += font.Advance(cps[i], size);
        }
        line.glyphCount = layout.glyphs.size() - line.firstGlyph;
        layout.lines.push_back(line);
        baseline -= lineHeight;
    }
    return layout;
}

}  // namespace Engine
