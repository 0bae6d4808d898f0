#pragma once
// A sphere collider. It stays a sphere under non-uniform scale: the radius takes the largest
// scale component.
#include "engine/physics/collider.h"

namespace Engine {

class SphereCollider final : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;

  private:
    friend struct SphereColliderFields;
    float radius_ = 0.5f;
};

}  // namespace Engine
