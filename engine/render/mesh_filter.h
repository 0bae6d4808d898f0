#pragma once
// Holds the mesh a node's renderer draws. Reading mesh() gives this node its own copy the
// first time, so deforming one node never changes the others sharing the same shape.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace Engine {

class MeshFilter final : public Component {
  public:
    std::shared_ptr<Mesh> sharedMesh;

    // This node's own, writable mesh (copied from sharedMesh on first use, or after
    // sharedMesh was replaced).
    Mesh* mesh();
    void SetPrimitive(PrimitiveType type) { sharedMesh = Mesh::SharedPrimitive(type); }

  private:
    std::weak_ptr<Mesh> ownMesh_;
};

}  // namespace Engine
