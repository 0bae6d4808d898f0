#pragma once
// Draws its node's MeshFilter mesh with a material. Reading material() gives this renderer its
// own copy of the shared material the first time, so tinting one object leaves the others alone.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace Engine {

class MeshRenderer final : public Component {
  public:
    std::shared_ptr<Material> sharedMaterial;

    // This renderer's own material (a copy of sharedMaterial made on first use, or after
    // sharedMaterial was replaced).
    Material* material();

  private:
    std::weak_ptr<Material> ownMaterial_;
};

}  // namespace Engine
