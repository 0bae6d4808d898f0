/*
 * Keeps a body's settings and passes motion calls on to Bullet. The Bullet object hangs off the
 * paired collider, so each call looks it up through body() and copes with there being none.
 * Velocities are read from Bullet while that object exists and from the stored fields otherwise. A
 * changed setting goes into its field first and then has the world rebuild the collider.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace Engine {

using namespace BulletMath;

// A friend of Rigidbody, so it can name the private fields that reflection reads and writes by
// member pointer.
struct RigidbodyFields {
    static bool Register() {
        Reflect::Enum<CollisionDetectionMode>("CollisionDetectionMode",
                                              {{"Discrete", CollisionDetectionMode::Discrete},
                                               {"Continuous", CollisionDetectionMode::Continuous}});
        Reflect::Component<Rigidbody>("Rigidbody")
            .Field("mass", &Rigidbody::mass_)
            .Field("isKinematic", &Rigidbody::isKinematic_)
            .Field("useGravity", &Rigidbody::useGravity_)
            .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode_)
            .Field("sleepThreshold", &Rigidbody::sleepThreshold_);
        return true;
    }
};

// Detaches here too, so the world keeps no pointer to a body destroyed while still attached.
Rigidbody::~Rigidbody() {
    if (world_) world_->Detach(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Current().Attach(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Detach(*this);
}

void Rigidbody::SettingsChanged() {
    if (world_ && collider_) world_->Rebuild(*collider_);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    // Cleared before the rebuild, so no earlier speed waits in the fields for the next Bullet
    // body.
    if (kinematic) velocity_ = angularVelocity_ = Vector3(0);
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    SettingsChanged();
}

void Rigidbody::SetMass(float mass) {
    if (mass_ == mass) return;
    mass_ = mass;
    SettingsChanged();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (collisionDetectionMode_ == mode) return;
    collisionDetectionMode_ = mode;
    SettingsChanged();
}

void Rigidbody::SetSleepThreshold(float speed) {
    if (sleepThreshold_ == speed) return;
    sleepThreshold_ = speed;
    SettingsChanged();
}

// Null while no collider is paired or the collider has no Bullet body.
btRigidBody* Rigidbody::body() const {
    return collider_ ? collider_->body_.get() : nullptr;
}

Vector3 Rigidbody::velocity() const {
    const btRigidBody* b = body();
    return b ? FromBullet(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (isKinematic_) return;
    if (btRigidBody* b = body()) {
        b->setLinearVelocity(ToBullet(velocity));
        // Bullet does not move a sleeping body, and setting its velocity does not wake it.
        b->activate(true);
    } else {
        velocity_ = velocity;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    const btRigidBody* b = body();
    return b ? FromBullet(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    if (isKinematic_) return;
    if (btRigidBody* b = body()) {
        b->setAngularVelocity(ToBullet(velocity));
        b->activate(true);
    } else {
        angularVelocity_ = velocity;
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* b = body();
    // The floor keeps the Impulse division finite: at mass 0, an impulse of 1 adds a speed of
    // 1000.
    const float mass = std::max(mass_, 1e-3f);
    switch (mode) {
        case ForceMode::Force:
            if (b) b->applyCentralForce(ToBullet(force));
            break;
        case ForceMode::Acceleration:
            // Multiplied by mass because Bullet divides by it again. Without a Bullet body this
            // and Force are dropped, while the two modes below still reach the stored velocity.
            if (b) b->applyCentralForce(ToBullet(force * mass));
            break;
        case ForceMode::Impulse:
            // With mass 2 and velocity 1, an impulse of 6 gives 1 + 6 / 2 = 4.
            SetVelocity(velocity() + force / mass);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + force);
            break;
    }
    if (b) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* b = body();
    return b && !b->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = body(); b && !isKinematic_) b->activate(true);
}

void RegisterRigidbodyTypes() {
    RigidbodyFields::Register();
}

}  // namespace Engine
