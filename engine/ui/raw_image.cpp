/*
 * Draws a single quad over the node's rectangle, falling back to the white texture when none is
 * set, and registers the component for reflection.
 */
#include "engine/ui/raw_image.h"

#include "engine/assets/reflection.h"

namespace Engine {

void RawImage::OnPopulate(UiDraw& draw, const Rect& rect, const Color& tinted) {
    draw.Quad(texture ? texture.get() : Texture::White().get(), rect, uvRect, tinted);
}

void RegisterRawImageTypes() {
    Reflect::Component<RawImage>("RawImage")
        .Base<Graphic>()
        .Field("texture", &RawImage::texture)
        .Field("uvRect", &RawImage::uvRect);
}

}  // namespace Engine
