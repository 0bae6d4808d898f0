#pragma once
// Images of the asset folder for UI graphics, loaded once and shared, and the readers that let
// templates name textures, sprites, fonts and rectangles.
//
// In JSON: a texture is "UI/Panel" (<assets>/UI/Panel.png); a sprite is the same string for the
// whole image, or {"texture": "UI/Panel", "rect": [x, y, w, h], "border": [l, b, r, t],
// "pivot": [x, y], "pixelsPerUnit": 100}; a font is "Fonts/DejaVuSans-Bold"; a rectangle is
// [x, y, width, height].
#include <memory>
#include <string_view>

#include "engine/render/texture.h"

namespace Engine {

// Null (and an error in the log) for a missing or unreadable image or an unsafe path.
std::shared_ptr<Texture> LoadUiTexture(std::string_view assetPath);

}  // namespace Engine
