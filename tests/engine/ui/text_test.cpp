/*
 * Follows text from bytes to drawn quads: decoding UTF-8, breaking and aligning lines, building
 * the overlay, and loading fonts. The layout tests call TextLayout directly and take their limits
 * from widths and line heights measured with the default font, so they hold no fixed glyph sizes.
 * The drawing tests put a label on a canvas, call BuildUiOverlay and inspect the quads. Labels
 * keep drawing while their nodes are active, so tests that compare whole draw lists hide one
 * before showing the next.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

using namespace Engine;

namespace {

class TextTest : public Test::UiFixture {
  protected:
    // The tests dereference the font freely; a fatal failure here keeps their bodies from running
    // with a null one.
    void SetUp() override {
        font = Font::Default();
        ASSERT_NE(font, nullptr);
    }
    // Measured in an empty rectangle with the last setting off; the wrapping test relies on this
    // being the width of the string on a single line.
    float Width(std::string_view s) {
        return TextLayout::Build(*font, s, {}, {20, TextAnchor::UpperLeft, false}).width;
    }
    // A red "go go go" at size 20 in a 40 x 100 rectangle at the middle of the canvas.
    Text* GoLabel(Node* canvas) {
        // At 40 units wide only one "go" fits on a line, so the label wraps to three lines of two
        // letters.
        Node* n =
            MakeRect("Label", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 100});
        auto* label = n->AddComponent<Text>();
        label->text = "go go go";
        label->fontSize = 20;
        label->color = {1, 0, 0, 1};
        return label;
    }
    std::shared_ptr<Font> font;
};

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string_view in;
        std::vector<uint32_t> out;
    };
    // Two bytes C3 A9 carry the bits 3 and 0x29, so 3 * 64 + 0x29 = 0xE9. In the malformed cases
    // each bad byte yields one U+FFFD, and decoding goes on with the next byte, as the 'x' after
    // FF shows.
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC!", {0x20AC, '!'}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},              // cut short
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},  // overlong
        {"\xFFx", {0xFFFD, 'x'}},
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

TEST_F(TextTest, WrapsAtWordsBreaksLongWordsAndHonoursLineBreaks) {
    const float lineHeight = font->LineHeight(20);
    struct Case {
        std::string_view text;
        float width;
        // Spaces are not counted, so "hello world" on one line is 10. An empty line counts 0 but
        // still takes a full line of height.
        std::vector<size_t> glyphsPerLine;
    };
    const float helloWorld = Width("hello world");
    // The first two cases lie one unit either side of the width of "hello world": just above it
    // both words share a line, just below it "world" moves down and joins "foo", giving 5 and 8.
    const Case cases[] = {
        {"hello world foo", helloWorld + 1, {10, 3}},
        {"hello world foo", helloWorld - 1, {5, 8}},
        {"hello world foo", Width("world") + 1, {5, 5, 3}},
        {"one\ntwo\n\nthree", 1000, {3, 3, 0, 5}},
        {"abcdefghij", Width("abcd") + 0.5f, {4, 4, 2}},  // too long for a line: letters
        {"hello   world", std::max(Width("hello"), Width("world")) + 1, {5, 5}},  // spaces vanish
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout l = TextLayout::Build(*font, c.text, {0, 0, c.width, 500}, {20});
        std::vector<size_t> counts;
        for (auto& line : l.lines) counts.push_back(line.glyphCount);
        EXPECT_EQ(counts, c.glyphsPerLine);
        EXPECT_NEAR(l.height, lineHeight * static_cast<float>(c.glyphsPerLine.size()), 1e-3f);
        for (auto& line : l.lines) EXPECT_LE(line.width, c.width + 1e-3f);
    }
}

TEST_F(TextTest, AlignsLinesAndBlocksInTheRectangle) {
    const Rect r{-100, -50, 200, 100};
    const float w = Width("Hi");
    const float lineHeight = font->LineHeight(20);
    const float ascent = font->Ascent(20);
    struct Case {
        TextAnchor anchor;
        float x, baseline;
    };
    // The rectangle runs from -100 to 100 and -50 to 50 with y upwards. The baseline is the top of
    // the text block less the ascent: the top is 50 for upper anchors, half a line height for the
    // middle, and -50 plus one line height for lower ones.
    const Case cases[] = {
        {TextAnchor::UpperLeft, -100, 50 - ascent},
        {TextAnchor::UpperRight, 100 - w, 50 - ascent},
        {TextAnchor::MiddleCenter, -w / 2, lineHeight / 2 - ascent},
        {TextAnchor::LowerLeft, -100, -50 + lineHeight - ascent},
        {TextAnchor::LowerCenter, -w / 2, -50 + lineHeight - ascent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextLayout l = TextLayout::Build(*font, "Hi", r, {20, c.anchor});
        ASSERT_EQ(l.glyphs.size(), 2u);
        EXPECT_NEAR(l.glyphs[0].pen.x, c.x, 1e-3f);
        EXPECT_NEAR(l.glyphs[0].pen.y, c.baseline, 1e-3f);
    }
}

TEST_F(TextTest, TruncatesLinesThatDoNotFitWhenAsked) {
    const float lineHeight = font->LineHeight(20);
    // Room for two and a half lines: with truncation on, the half line is dropped whole, leaving
    // two of the four.
    const Rect r{0, 0, 1000, lineHeight * 2.5f};
    TextLayoutSettings s{20};
    EXPECT_EQ(TextLayout::Build(*font, "a\nb\nc\nd", r, s).lines.size(), 4u);
    s.truncate = true;
    EXPECT_EQ(TextLayout::Build(*font, "a\nb\nc\nd", r, s).lines.size(), 2u);
}

TEST_F(TextTest, PreferredSizeAndDrawnGlyphs) {
    Node* canvas = MakeCanvas();  // 1.5 screen pixels per unit
    Text* label = GoLabel(canvas);
    EXPECT_NEAR(label->preferredWidth(), Width("go go go"), 1e-3f);
    EXPECT_NEAR(label->preferredHeight(), font->LineHeight(20) * 3, 1e-3f);  // wrapped at 40

    OverlayDrawList list;
    BuildUiOverlay(list);
    // One quad per visible letter: three times "go" makes 6, and the spaces add none.
    ASSERT_EQ(list.quads().size(), 6u);
    ASSERT_FALSE(list.commands().empty());
    const Texture* atlas = list.commands()[0].texture;
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(list.quads()[0].color, Color(1, 0, 0, 1));
    // Each quad shows inked pixels of the atlas: some texel under it has coverage.
    const auto& px = atlas->pixels();
    for (size_t q = 0; q < list.quads().size(); ++q) {
        // Corners 0 and 2 are opposite, so they bound the glyph in the atlas. Texture coordinates
        // run from 0 to 1 and are multiplied by the atlas size to get texels; each texel has four
        // bytes, the fourth being the coverage.
        const Vector2 lo = list.quads()[q].uv[0], hi = list.quads()[q].uv[2];
        int inked = 0;
        for (int y = static_cast<int>(lo.y * atlas->height());
             y < static_cast<int>(hi.y * atlas->height()); ++y)
            for (int x = static_cast<int>(lo.x * atlas->width());
                 x < static_cast<int>(hi.x * atlas->width()); ++x)
                inked += px[(static_cast<size_t>(y) * atlas->width() + x) * 4 + 3] > 128;
        EXPECT_GT(inked, 0) << q;
    }
    // Glyphs are rasterised at on-screen size: a "g" 20 units high is about 30 pixels here.
    const Font::Glyph& g = font->GetGlyph('g', 30);
    // The first quad is the first "g". Its height must equal that of the glyph fetched at 20 * 1.5
    // = 30, so the quad shows it without stretching.
    EXPECT_NEAR((list.quads()[0].position[2].y - list.quads()[0].position[0].y), g.box.height,
                1e-3f);
}

// Every corner, texture point and colour a draw list holds, in order.
std::vector<float> Drawn(const OverlayDrawList& list) {
    std::vector<float> out;
    for (const OverlayQuad& q : list.quads()) {
        for (int i = 0; i < 4; ++i)
            out.insert(out.end(), {q.position[i].x, q.position[i].y, q.uv[i].x, q.uv[i].y});
        out.insert(out.end(), {q.color.r, q.color.g, q.color.b, q.color.a});
    }
    return out;
}

// A label hidden and shown again draws what it holds by then, whatever changed while it was
// out of sight: the same as a label made afresh with those values.
TEST_F(TextTest, ShownAgainDrawsWhatChangedWhileHidden) {
    struct Case {
        const char* what;
        void (*change)(Text&);
    };
    const Case cases[] = {
        {"string", [](Text& t) { t.text = "stop it"; }},
        {"font size", [](Text& t) { t.fontSize = 32; }},
        {"rectangle", [](Text& t) { t.rectTransform()->SetSizeDelta(Vector2(20, 100)); }},
        {"colour", [](Text& t) { t.color = Color(0, 0, 1, 1); }},
        {"alignment", [](Text& t) { t.alignment = TextAnchor::LowerRight; }},
    };
    Node* canvas = MakeCanvas();
    auto label = [&] { return GoLabel(canvas); };
    OverlayDrawList list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text* shown = label();
        // Drawing once before hiding gives the label results it could wrongly reuse later.
        BuildUiOverlay(list);
        const std::vector<float> before = Drawn(list);
        ASSERT_FALSE(before.empty());
        shown->node()->SetActive(false);
        BuildUiOverlay(list);
        // The same list is reused throughout, so this also shows that each build replaces the old
        // contents.
        EXPECT_TRUE(list.quads().empty());
        c.change(*shown);
        shown->node()->SetActive(true);
        BuildUiOverlay(list);
        const std::vector<float> after = Drawn(list);
        // Without this a change that had no visible effect would pass the comparison below even if
        // the label drew stale data.
        EXPECT_NE(after, before);

        // Both labels share the canvas, so the first must be hidden for the list to hold the fresh
        // one alone.
        shown->node()->SetActive(false);
        Text* fresh = label();
        // Changed before it is ever drawn, so the fresh label has nothing old to reuse.
        c.change(*fresh);
        BuildUiOverlay(list);
        EXPECT_EQ(after, Drawn(list));
        // Hidden labels stay on the canvas; leaving this one active would add its quads to the
        // next case.
        fresh->node()->SetActive(false);
    }
}

TEST_F(TextTest, MissingFontIsLoggedOnceAndDrawsNothing) {
    EXPECT_EQ(Font::Load("Fonts/NoSuchFont"), nullptr);
    EXPECT_EQ(Font::Load("Fonts/NoSuchFont"), nullptr);
    EXPECT_EQ(Font::Load("../etc/passwd"), nullptr);
    size_t errors = 0;
    for (auto& e : tw.log().entries) errors += e.level == LogLevel::Error;
    // Three failed loads but two errors: the repeated name is reported once, the other path once.
    EXPECT_EQ(errors, 2u);
}

}  // namespace
