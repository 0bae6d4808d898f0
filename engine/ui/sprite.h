#pragma once
// A region of a texture drawn by images, with nine-slice borders.
#include <memory>

#include "engine/core/math.h"
#include "engine/core/screen.h"
#include "engine/render/texture.h"

namespace Engine {

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect{};  // texture pixels, origin bottom left
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    Vector4 border{0, 0, 0, 0};  // nine-slice insets in pixels: left, bottom, right, top

    // The whole texture when rect is empty.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f,
                                          Vector4 border = {0, 0, 0, 0});
    // The sprite's rectangle in texture coordinates.
    Rect uvRect() const;
    bool hasBorder() const { return border != Vector4(0, 0, 0, 0); }
};

}  // namespace Engine
