// The rasteriser against fonts whose every number is known: the fuzz seeds made by
// fuzz/make_font_seeds.py (an em of 2048 units; "A" spans 1300 x 1500 units and advances
// 1300; "A" then "V" kerns by -120), a damaged copy and one whose glyphs outgrow the atlas.
#include "engine/ui/font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "tests/support/source_tree.h"

using namespace Engine;

namespace {

std::vector<uint8_t> Seed(const char* name) {
    std::ifstream in(Test::SourcePath("fuzz/corpus/font") / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Inked(const Font& font, const Font::Glyph& g) {
    const Texture* page = font.page(g.page);
    int inked = 0;
    const int x0 = static_cast<int>(g.uv.x * Font::kPageSize);
    const int y0 = static_cast<int>(g.uv.y * Font::kPageSize);
    for (int y = y0; y < y0 + static_cast<int>(g.box.height); ++y)
        for (int x = x0; x < x0 + static_cast<int>(g.box.width); ++x)
            inked += page->pixels()[(static_cast<size_t>(y) * Font::kPageSize + x) * 4 + 3] > 128;
    return inked;
}

TEST(Font, MetricsKerningAndGlyphsComeFromTheFontUnits) {
    auto font = Font::LoadBytes("tiny.ttf", Seed("tiny.ttf"));
    ASSERT_NE(font, nullptr);
    const float unit = 40.0f / 2048;
    EXPECT_NEAR(font->Ascent(40), 1900 * unit, 1e-4f);
    EXPECT_NEAR(font->Descent(40), -500 * unit, 1e-4f);
    EXPECT_NEAR(font->LineHeight(40), 2500 * unit, 1e-4f);
    EXPECT_NEAR(font->Advance('A', 40), 1300 * unit, 1e-4f);
    EXPECT_NEAR(font->Kerning('A', 'V', 40), -120 * unit, 1e-4f);
    EXPECT_EQ(font->Kerning('A', 'o', 40), 0);
    EXPECT_TRUE(font->HasGlyph('o'));
    EXPECT_FALSE(font->HasGlyph('Z'));

    // "A" at 256 pixels: 162.5 x 187.5, standing on the baseline, filled inside.
    const Font::Glyph& a = font->GetGlyph('A', 256);
    ASSERT_GE(a.page, 0);
    EXPECT_NEAR(a.box.width, 162.5f, 1.0f);
    EXPECT_NEAR(a.box.height, 187.5f, 1.0f);
    EXPECT_NEAR(a.box.x, 0, 1.0f);
    EXPECT_NEAR(a.box.y, 0, 1.0f);
    EXPECT_GT(Inked(*font, a), 162 * 187 / 3);
    // The composite glyph is "A" with two dots above it; a space has no pixels.
    const Font::Glyph& umlaut = font->GetGlyph(0xC4, 256);
    EXPECT_NEAR(umlaut.box.height, 1900 * 256.0f / 2048, 1.0f);
    EXPECT_EQ(font->GetGlyph(' ', 256).page, -1);
}

TEST(Font, DamagedFontsAreRefusedOrDrawNothing) {
    LogCapture log;
    for (auto bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>(5000, 0x41)})
        EXPECT_EQ(Font::LoadBytes("junk.ttf", bytes), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Not a font file: junk.ttf"));
    // Cut in half: what survives may load, but no glyph reads past the end.
    if (auto cut = Font::LoadBytes("cut_off.ttf", Seed("cut_off.ttf")))
        for (uint32_t cp : {0x41u, 0x6Fu, 0xC4u}) cut->GetGlyph(cp, 64);
}

TEST(Font, GlyphsLargerThanAnAtlasPageAreNotDrawn) {
    // An em of 16 units: "A" at 256 pixels would be 20,800 pixels wide.
    auto font = Font::LoadBytes("huge_glyph.ttf", Seed("huge_glyph.ttf"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetGlyph('A', 256).page, -1);
    EXPECT_EQ(font->pageCount(), 0u) << "no page is made for a glyph that cannot fit";
    // Small enough sizes still fit.
    EXPECT_GE(font->GetGlyph('A', 9).page, 0);
}

}  // namespace
