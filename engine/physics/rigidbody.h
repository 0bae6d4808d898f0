#pragma once
// A rigid body: makes the first enabled collider on its node move by physics (dynamic) or by
// its node's transform while pushing dynamic bodies out of the way (kinematic). Further
// colliders on the same node follow the node as kinematic shapes; colliders on child nodes
// are not part of the body.
//
// Settings may change at run time (a brick turns from kinematic to dynamic when knocked out);
// the velocity carries over.
#include "engine/core/component.h"
#include "engine/core/math.h"

class btRigidBody;

namespace Engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, over the next fixed step
    Acceleration,    // like Force, ignoring mass
    Impulse,         // at once, divided by mass
    VelocityChange,  // at once, added to the velocity as given
};

enum class CollisionDetectionMode { Discrete, Continuous };

class Rigidbody final : public Component {
  public:
    ~Rigidbody() override;

    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    float mass() const { return mass_; }
    void SetMass(float mass);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    // Linear speed (units/s) below which a resting body may fall asleep; 0 keeps it awake.
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float speed);

    // A kinematic body's velocity follows its node's motion; setting it has no effect.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& velocity);
    // Ignored while kinematic. Impulse and VelocityChange act at once; Force and Acceleration
    // over the next fixed step.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();

    // The collider whose shape this body moves, if any.
    Collider* collider() const { return collider_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend struct RigidbodyFields;

    void SettingsChanged();
    btRigidBody* body() const;

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    float sleepThreshold_ = 0.8f;

    PhysicsWorld* world_ = nullptr;  // set while enabled
    Collider* collider_ = nullptr;
    // Kept while there is no Bullet body, handed to it when one is made.
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
};

}  // namespace Engine
