#pragma once
// A texture drawn over the node's rectangle through a texture-coordinate rectangle.
#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace Engine {

class RawImage : public Graphic {
  public:
    std::shared_ptr<Texture> texture;  // white when empty
    Rect uvRect{0, 0, 1, 1};

  protected:
    void OnPopulate(UiDraw& draw, const Rect& rect, const Color& tinted) override;
};

}  // namespace Engine
