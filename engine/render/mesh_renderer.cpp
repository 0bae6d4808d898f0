/*
 * Hands out a private material, copied again whenever sharedMaterial isn't the last copy made;
 * null yields a default one.
 */
#include "engine/render/mesh_renderer.h"

namespace Engine {

Material* MeshRenderer::material() {
    if (!sharedMaterial || sharedMaterial != ownMaterial_.lock()) {
        sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                        : std::make_shared<Material>();
        ownMaterial_ = sharedMaterial;
    }
    return sharedMaterial.get();
}

}  // namespace Engine
