/*
 * Builds the Bullet sphere for a collider, signals a shape change when the radius takes a new
 * value, and registers the radius with reflection.
 */
#include "engine/physics/sphere_collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/reflection.h"

namespace Engine {

struct SphereColliderFields {
    static bool Register() {
        Reflect::Component<SphereCollider>("SphereCollider")
            .Base<Collider>()
            .Field("radius", &SphereCollider::radius_);
        return true;
    }
};

namespace {
constexpr float kMinRadius = 1e-3f;
}  // namespace

void SphereCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale) const {
    const float largest = std::max({scale.x, scale.y, scale.z});
    // The minimum keeps a zero radius or scale from making an empty sphere. Radius -0.5 at scale
    // (1, 3, 2) gives 0.5 * 3 = 1.5.
    return std::make_unique<btSphereShape>(std::max(std::fabs(radius_) * largest, kMinRadius));
}

void RegisterSphereColliderTypes() {
    SphereColliderFields::Register();
}

}  // namespace Engine
