/*
 * Makes a private mesh on demand; the weak pointer tells whether sharedMesh is already that one.
 */
#include "engine/render/mesh_filter.h"

namespace Engine {

Mesh* MeshFilter::mesh() {
    if (!sharedMesh || sharedMesh != ownMesh_.lock()) {
        sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
        ownMesh_ = sharedMesh;
    }
    return sharedMesh.get();
}

}  // namespace Engine
