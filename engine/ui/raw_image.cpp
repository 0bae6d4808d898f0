#include "engine/ui/raw_image.h"

namespace Engine {

void RawImage::OnPopulate(UiDraw& draw, const Rect& rect, const Color& tinted) {
    draw.Quad(texture ? texture.get() : Texture::White().get(), rect, uvRect, tinted);
}

}  // namespace Engine
