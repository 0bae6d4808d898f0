/*
 * Stores a collider's settings and passes changes on to the physics world it has joined. While
 * world_ is null the setters only store, and the next enable builds the shape from the stored
 * values.
 */
#include "engine/physics/collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/physics/physics_world.h"

namespace Engine {

struct ColliderFields {
    static bool Register() {
        Reflect::Struct<Collider>("Collider")
            .Field("center", &Collider::center_)
            .Field("isTrigger", &Collider::isTrigger_);
        return true;
    }
};

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

void Collider::SetCenter(const Vector3& center) {
    // An equal value stops here, as a rebuild makes a new Bullet shape and body.
    if (center_ == center) return;
    center_ = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_) world_->Rebuild(*this);
}

void Collider::OnEnable() {
    // Add sets world_, except when the world is full: then it stays null and the collider takes no
    // part.
    PhysicsWorld::Current().Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void RegisterColliderTypes() {
    ColliderFields::Register();
}

}  // namespace Engine
