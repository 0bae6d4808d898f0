#include "engine/physics/box_collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/physics/bullet_math.h"

namespace Engine {

struct BoxColliderFields {
    static bool Register() {
        Reflect::Component<BoxCollider>("BoxCollider")
            .Base<Collider>()
            .Field("size", &BoxCollider::size_);
        return true;
    }
};

namespace {
// Bullet keeps a box's corners sharp by putting its collision margin inside the box; thin
// boxes (bricks, finish lines) need a thinner margin than the default.
constexpr float kDefaultMargin = 0.04f;
constexpr float kMinHalfExtent = 1e-3f;
}  // namespace

void BoxCollider::SetSize(const Vector3& size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale) const {
    const Vector3 half = glm::max(glm::abs(size_) * scale * 0.5f, Vector3(kMinHalfExtent));
    const float margin = std::min(kDefaultMargin, 0.25f * std::min({half.x, half.y, half.z}));
    auto box = std::make_unique<btBoxShape>(BulletMath::ToBullet(half));
    box->setMargin(margin);
    return box;
}

void RegisterBoxColliderTypes() {
    BoxColliderFields::Register();
}

}  // namespace Engine
