#include "engine/render/debug_text.h"

#include <stb_easy_font.h>

#include <string>
#include <vector>

namespace Engine {

float AddDebugText(OverlayDrawList& list, float x, float y, std::string_view text,
                   const Color& color, float scale) {
    struct EasyVertex {
        float x, y, z;
        unsigned char rgba[4];
    };
    std::string line(text);
    // stb_easy_font writes 4 vertices (64 bytes) per quad; about 270 bytes cover a glyph.
    std::vector<EasyVertex> quads(line.size() * 70 + 64);
    const int count = stb_easy_font_print(0, 0, line.data(), nullptr, quads.data(),
                                          static_cast<int>(quads.size() * sizeof(EasyVertex)));
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int q = 0; q < count; ++q) {
        Vector2 p[4];
        // Its y grows downwards; ours grows up, so the corners come back in reverse.
        for (int k = 0; k < 4; ++k) {
            const EasyVertex& v = quads[static_cast<size_t>(q * 4 + (3 - k))];
            p[k] = {x + v.x * scale, y - v.y * scale};
        }
        list.AddQuad(nullptr, p, uv, color);
    }
    return static_cast<float>(stb_easy_font_width(line.data())) * scale;
}

}  // namespace Engine
