#pragma once
// Base of the box and sphere colliders: a shape around its node's origin (offset by `center`),
// solid or a trigger, scaled with the node's lossy scale. Its Bullet object exists while the
// collider is enabled and its node active; disabling or destroying either removes it.
//
// Without a Rigidbody on its node a collider is static until its node first moves; from then
// on it is a kinematic shape that follows the node, so a shell or vehicle moved by its
// transform enters triggers without needing a body. A trigger held by a kinematic body rests
// until its node first moves: until then it meets only what moves into it.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btCollisionShape;
class btRigidBody;
struct btDbvtNode;

namespace Engine {

class PhysicsWorld;
class Rigidbody;
class TagIndex;

class Collider : public Component {
  public:
    // Out of line, so code that adds colliders needs no Bullet headers.
    Collider();
    ~Collider() override;

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    bool isTrigger() const { return isTrigger_; }
    // Switching at run time keeps overlaps that still hold; they fire no second enter.
    void SetIsTrigger(bool trigger);
    // The body this collider gives its shape to, if any (see Rigidbody).
    Rigidbody* attachedRigidbody() const { return rigidbody_; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // The Bullet shape for this collider's settings at the given (non-negative) scale,
    // centred on the collider's centre.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const = 0;
    // For derived setters: the shape's settings changed.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    friend struct ColliderFields;
    friend class Rigidbody;
    friend class TriggerTracker;
    friend class TagIndex;

    enum class Kind { Static, Kinematic, Dynamic };

    // The node's world matrix is now what Bullet has.
    inline void MarkSynced();
    // Whether the node's world matrix differs from what Bullet has; one worked out again to
    // the same value does not. Asked of every collider each step, so it and MarkSynced are
    // defined inline where the physics world syncs (physics_world.cpp), with the rare half,
    // a matrix worked out again since, apart.
    inline bool NodeMovedSinceSync();
    bool MatrixChangedSinceSync();

    Vector3 center_{0, 0, 0};
    bool isTrigger_ = false;

    // Bullet side, owned by the collider and managed by its physics world.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btRigidBody> body_;
    Rigidbody* rigidbody_ = nullptr;
    Kind kind_ = Kind::Static;
    bool moved_ = false;  // its node moved since the collider came in: no longer at rest
    bool fresh_ = false;  // made since the last step: awake for one step to find its overlaps
    int index_ = -1;      // slot in the world's collider list
    // When it came into its world, counted by the world: the order its trigger enters are told
    // in, which a race's earlier history in the process leaves alone.
    uint64_t joinOrder_ = 0;
    Matrix4x4 syncedMatrix_{1.0f};
    uint64_t syncedVersion_ = 0;  // the node's world matrix version when synced
    Vector3 syncedScale_{1, 1, 1};
    Vector3 offset_{0, 0, 0};  // centre in node axes, scaled
    // The index of its node's tag, when the world keeps one, and its leaf there.
    TagIndex* tagIndex_ = nullptr;
    btDbvtNode* tagLeaf_ = nullptr;
};

}  // namespace Engine
