// The font loader and rasteriser over any bytes, as a font file in the asset folder would
// reach them: load, line metrics, then advances, kerning and atlas glyphs of a few letters
// at small, middle and the largest sizes.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/ui/font.h"
#include "fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto font = Engine::Font::LoadBytes("Fonts/Fuzz.ttf", std::vector<uint8_t>(data, data + size));
    if (!font) return 0;
    const float metrics[] = {font->Ascent(40), font->Descent(40), font->LineHeight(40)};
    for (float m : metrics)
        if (std::isnan(m)) std::abort();
    const uint32_t letters[] = {'A', 'V', ' ', 'o', 0xC4, 0x10FFFF, 0xFFFFFFFFu};
    uint32_t previous = 0;
    for (uint32_t cp : letters) {
        font->HasGlyph(cp);
        font->Advance(cp, 40);
        font->Kerning(previous, cp, 40);
        previous = cp;
        for (int pixels : {9, 40, Engine::Font::kMaxPixelSize}) {
            const Engine::Font::Glyph& g = font->GetGlyph(cp, pixels);
            if (g.page >= 0 && (g.box.width > Engine::Font::kPageSize ||
                                g.box.height > Engine::Font::kPageSize || !font->page(g.page)))
                std::abort();
        }
    }
    return 0;
}
