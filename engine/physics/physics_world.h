#pragma once
// The physics system of one engine world: owns the Bullet world, keeps it in step with the
// scene and delivers trigger events. Made on first use for the current world (the first
// collider enabled, or the first query); the world owns it.
//
// Each fixed step, after the components' FixedUpdate: colliders whose nodes moved are synced
// into Bullet (unmoved ones are skipped and let sleep), Bullet steps by the fixed delta, awake
// dynamic bodies are written back to their nodes, and every pair that began overlapping with a
// trigger among them gets OnTriggerEnter on all components of both nodes.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/tag_index.h"
#include "engine/physics/trigger_dispatcher.h"
#include "engine/physics/trigger_tracker.h"

namespace Engine {

class Collider;
class Rigidbody;

class PhysicsWorld final : public System {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current world's physics system, made if there is none yet.
    static PhysicsWorld& Current();

    void AfterFixedStep(float dt) override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);
    bool queriesHitTriggers = true;

    // Ray queries; see Physics in physics.h. The first cast for a tag makes an index of that
    // tag's colliders, kept from then on, which that tag's later casts walk instead of the
    // whole world (up to kMaxTagIndexes tags; casts for further tags walk the world).
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance, int layerMask, QueryTriggerInteraction triggers) const;
    void RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& out,
                    float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                    std::string_view tag = {});
    static constexpr size_t kMaxTagIndexes = 4;

    // Colliders piled on one spot cost the broadphase the square of their count, first when
    // they come in and then for many steps after; a world takes this many at most (some five
    // times what the game holds at its peak), and any beyond stay out with one error.
    static constexpr size_t kMaxColliders = 4096;

    size_t colliderCount() const { return colliders_.size(); }
    const TriggerTracker& triggers() const { return tracker_; }
    btDiscreteDynamicsWorld& bullet() { return *world_; }

    // Called by the components.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Rebuild(Collider& collider);
    void Attach(Rigidbody& body);
    void Detach(Rigidbody& body);

  private:
    void Configure(Collider& c);
    void Unconfigure(Collider& c);
    void Claim(Rigidbody& body);
    void SyncIn();
    // The collider's node moved for the first time since it came in.
    void StartMoving(Collider& c);
    void WriteBack();
    void DeliverTriggerEnters(const std::vector<TriggerTracker::Pair>& entered);
    void Notify(const Ref<Collider>& self, const Ref<Collider>& other);
    void WakeBodiesTouching(const btCollisionObject& object);
    bool HitsTriggers(QueryTriggerInteraction q) const;
    // Tag indexes: the one for a tag, if kept; the one for a tag, made if there is room.
    TagIndex* IndexOf(std::string_view tag) const;
    TagIndex* IndexFor(std::string_view tag);
    void Index(TagIndex& index, Collider& c);
    void Unindex(Collider& c);
    // Puts every collider in the index of its node's tag, after tags changed in play.
    void Reindex();
    void RefreshStaleLeaves();

    TriggerTracker tracker_;  // before the dispatcher, which reports to it until it goes
    std::unique_ptr<TriggerDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<Collider*> colliders_;
    // Whether each of colliders_ is a dynamic body: the write-back after a step looks for its
    // few dozen among hundreds without visiting every collider.
    std::vector<uint8_t> dynamic_;
    std::vector<TriggerTracker::Pair> entering_;
    std::vector<Ref<Component>> receivers_;
    std::vector<std::unique_ptr<TagIndex>> tagIndexes_;
    // Indexed colliders whose broadphase bounds this step may move; refreshed after it.
    std::vector<Collider*> staleLeaves_;
    uint64_t tagChangesSeen_ = 0;
    bool overfull_ = false;  // the collider limit was met; said once
    uint64_t joined_ = 0;    // colliders that came in so far
};

}  // namespace Engine
