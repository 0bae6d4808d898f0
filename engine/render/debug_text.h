#pragma once
// Plain on-screen text for developer overlays and checks, built from stb_easy_font's quads.
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/overlay_draw_list.h"

namespace Engine {

// Adds text with its top left at (x, y) in screen pixels (origin bottom left); each glyph is
// about 7 x scale pixels tall. Returns the width drawn, in pixels.
float AddDebugText(OverlayDrawList& list, float x, float y, std::string_view text,
                   const Color& color, float scale = 2.0f);

}  // namespace Engine
