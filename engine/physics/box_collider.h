#pragma once
// A box collider: `size` is the full extent along the node's axes, before scaling.
#include "engine/physics/collider.h"

namespace Engine {

class BoxCollider final : public Collider {
  public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;

  private:
    friend struct BoxColliderFields;
    Vector3 size_{1, 1, 1};
};

}  // namespace Engine
