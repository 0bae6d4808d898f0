#include "engine/ui/raw_image.h"

#include "engine/assets/reflection.h"

namespace Engine {

namespace {
const auto rawImageType = Reflect::Component<RawImage>("RawImage")
                              .Base<Graphic>()
                              .Field("texture", &RawImage::texture)
                              .Field("uvRect", &RawImage::uvRect);
}  // namespace

void RawImage::OnPopulate(UiDraw& draw, const Rect& rect, const Color& tinted) {
    draw.Quad(texture ? texture.get() : Texture::White().get(), rect, uvRect, tinted);
}

}  // namespace Engine
