#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/bullet_pools.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace Engine {

using namespace BulletMath;

namespace {

// Bullet objects' user index: what the pair filter and the ray filter need to know.
constexpr int kTriggerBit = TriggerTracker::kTriggerBit;
constexpr int kDynamicBit = 2;
constexpr int kMovingBit = 4;  // kinematic: follows its node

// Room for the trigger enters of one step and the components of one node hearing one, so the
// first enters of a race grow no lists.
constexpr size_t kReservedEnters = 256;
constexpr size_t kReservedReceivers = 32;
// Room for the indexed colliders that come in or move in one step (a level's ground pieces).
constexpr size_t kReservedStaleLeaves = 512;

// Rays this long or longer are cut to it, so hit distances keep float precision.
constexpr float kMaxRayDistance = 1e5f;

// Bullet walks its non-static bodies several times a step (gravity, motion, sleeping); for a
// kinematic body that only keeps a sleep timer, and SyncIn sets whether each kinematic body
// sleeps every step. A level's standing walls hold hundreds of kinematic bricks. The list is in
// joining order and the body joined last, so nothing else moves in it.
void LeaveOutOfBodyPasses(btDiscreteDynamicsWorld& world, btRigidBody& body) {
    btAlignedObjectArray<btRigidBody*>& bodies = world.getNonStaticRigidBodies();
    if (bodies.size() > 0 && bodies[bodies.size() - 1] == &body) bodies.pop_back();
}

// Which shapes pair up in the broadphase, as Bullet's group and mask bits, which it tests
// inline: dynamic bodies meet everything; otherwise only a trigger meeting a moving shape
// matters. Static and resting shapes never pair up, which keeps a level's ground and walls free:
// a kinematic trigger counts as resting until its node first moves, so a wall of trigger bricks
// makes no pairs among its bricks, with the wall's own trigger or with the ground. Dynamic is
// Bullet's default group, the one rays carry, so every shape's mask lets rays through.
struct PairClass {
    int group, mask;
};
PairClass PairClassOf(int userIndex) {
    constexpr int kAll = btBroadphaseProxy::AllFilter, kDynamic = btBroadphaseProxy::DefaultFilter;
    constexpr int kStatic = 2, kRestingTrigger = 4, kMovingSolid = 8, kMovingTrigger = 16;
    if (userIndex & kDynamicBit) return {kDynamic, kAll};
    const bool trigger = userIndex & kTriggerBit, moving = userIndex & kMovingBit;
    if (trigger && moving) return {kMovingTrigger, kAll};
    if (trigger) return {kRestingTrigger, kDynamic | kMovingSolid | kMovingTrigger};
    if (moving) return {kMovingSolid, kDynamic | kRestingTrigger | kMovingTrigger};
    return {kStatic, kDynamic | kMovingTrigger};
}

btTransform BodyTransform(const Node& node, const Matrix4x4& world, const Vector3& center) {
    return btTransform(ToBullet(node.rotation()), ToBullet(Vector3(world * Vector4(center, 1.0f))));
}

// Which Bullet objects a ray may hit: triggers or not, the layer mask, and the node's tag when
// one is asked for. Told apart before the shape is tested.
struct RayFilter {
    int layerMask;
    bool hitTriggers;
    std::string_view tag = {};
    bool Accepts(const btCollisionObject* object) const {
        if (!hitTriggers && (object->getUserIndex() & kTriggerBit)) return false;
        const Node& node = *static_cast<const Collider*>(object->getUserPointer())->node();
        if (!tag.empty() && !node.CompareTag(tag)) return false;
        if (layerMask == -1) return true;
        const int layer = node.layer();
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
    }
};

template <class Callback>
struct FilteredRay final : Callback {
    FilteredRay(const btVector3& from, const btVector3& to, RayFilter f)
        : Callback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Callback::needsCollision(proxy) &&
               filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    RayFilter filter;
};

RaycastHit MakeHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal,
                   float distance) {
    auto* collider = static_cast<Collider*>(object->getUserPointer());
    return {FromBullet(point), FromBullet(normal), distance,
            collider,          collider->node(),   collider->attachedRigidbody()};
}

// Every hit straight into the caller's list: Bullet's own all-hits callback keeps four arrays of
// its own and allocates them on every cast, several times per vehicle and frame.
struct AllHitsInto final : btCollisionWorld::RayResultCallback {
    AllHitsInto(const btVector3& from, const btVector3& to, float distance, RayFilter f,
                std::vector<RaycastHit>& hits)
        : from(from), to(to), maxDistance(distance), filter(f), out(hits) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) &&
               filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        m_collisionObject = r.m_collisionObject;
        const btVector3 normal =
            normalInWorld
                ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        btVector3 point;
        point.setInterpolate3(from, to, r.m_hitFraction);
        out.push_back(MakeHit(r.m_collisionObject, point, normal, r.m_hitFraction * maxDistance));
        return m_closestHitFraction;  // unchanged, so the ray goes on to every collider
    }
    btVector3 from, to;
    float maxDistance;
    RayFilter filter;
    std::vector<RaycastHit>& out;
};

// Bullet's pools of contact manifolds and collision algorithms, some 4 MB written through when
// made: every world of the process shares one, so a run that makes a world per race (the level
// solver, the tests) does not map and fault in fresh pools each time. A world gives back what
// it took as its colliders leave; never destroyed, so a world torn down at exit still has it.
btDefaultCollisionConfiguration& SharedConfiguration() {
    static auto* configuration = new btDefaultCollisionConfiguration();
    return *configuration;
}

}  // namespace

void Collider::MarkSynced() {
    syncedMatrix_ = node()->localToWorldMatrix();
    syncedVersion_ = node()->worldMatrixVersion();
}

bool Collider::NodeMovedSinceSync() {
    return !node()->HoldsWorldMatrixVersion(syncedVersion_) && MatrixChangedSinceSync();
}

bool Collider::MatrixChangedSinceSync() {
    const Node& n = *node();
    if (n.localToWorldMatrix() != syncedMatrix_) return true;
    syncedVersion_ = n.worldMatrixVersion();
    return false;
}

PhysicsWorld::PhysicsWorld()
    : dispatcher_(std::make_unique<TriggerDispatcher>(&SharedConfiguration(), tracker_)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(MakePresizedSolver()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), &SharedConfiguration())) {
    world_->setGravity(btVector3(0, -9.81f, 0));
    PresizePairCache(*world_->getPairCache());
    // Sleeping and static shapes keep their bounds; whatever moves is woken first.
    world_->setForceUpdateAllAabbs(false);
    entering_.reserve(kReservedEnters);
    receivers_.reserve(kReservedReceivers);
    staleLeaves_.reserve(kReservedStaleLeaves);
    tagChangesSeen_ = Node::tagChangesInPlay();
}

PhysicsWorld::~PhysicsWorld() {
    // Normally empty by now (colliders leave when the scenes are torn down); never leave a
    // collider pointing at a gone world.
    while (!colliders_.empty()) Remove(*colliders_.back());
}

PhysicsWorld& PhysicsWorld::Current() {
    return World::Current().GetOrCreateSystem<PhysicsWorld>();
}

Vector3 PhysicsWorld::gravity() const {
    return FromBullet(world_->getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    world_->setGravity(ToBullet(gravity));
}

// ---- colliders and bodies ---------------------------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
    if (colliders_.size() >= kMaxColliders) {
        if (!overfull_)
            Log::Error(
                "More than {} colliders in one world: \"{}\" and any after it stay out of "
                "the physics",
                kMaxColliders, c.node()->name());
        overfull_ = true;
        return;
    }
    c.world_ = this;
    c.index_ = static_cast<int>(colliders_.size());
    c.joinOrder_ = ++joined_;
    colliders_.push_back(&c);
    dynamic_.push_back(0);
    if (auto* body = c.node()->GetComponent<Rigidbody>();
        body && body->world_ == this && !body->collider_) {
        body->collider_ = &c;
        c.rigidbody_ = body;
    }
    Configure(c);
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.world_ != this) return;
    Unconfigure(c);
    tracker_.Forget(c.handle());
    Collider* last = colliders_.back();
    colliders_[static_cast<size_t>(c.index_)] = last;
    dynamic_[static_cast<size_t>(c.index_)] = dynamic_.back();
    last->index_ = c.index_;
    colliders_.pop_back();
    dynamic_.pop_back();
    c.world_ = nullptr;
    c.index_ = -1;
    if (Rigidbody* body = c.rigidbody_) {
        c.rigidbody_ = nullptr;
        body->collider_ = nullptr;
        Claim(*body);
    }
}

void PhysicsWorld::Rebuild(Collider& c) {
    if (c.world_ != this) return;
    Unconfigure(c);
    Configure(c);
}

void PhysicsWorld::Attach(Rigidbody& body) {
    body.world_ = this;
    Claim(body);
}

void PhysicsWorld::Detach(Rigidbody& body) {
    if (Collider* c = body.collider_) {
        Unconfigure(*c);  // keeps the velocity in the body
        c->rigidbody_ = nullptr;
        body.collider_ = nullptr;
        c->moved_ = true;  // it was moving with the body; it stays a moving shape
        Configure(*c);
    }
    body.world_ = nullptr;
}

void PhysicsWorld::Claim(Rigidbody& body) {
    if (body.collider_ || body.world_ != this || !body.node()) return;
    std::vector<Collider*> candidates;
    body.node()->GetComponents(candidates);
    for (Collider* c : candidates) {
        if (c->world_ != this || c->rigidbody_) continue;
        Unconfigure(*c);
        c->rigidbody_ = &body;
        body.collider_ = c;
        Configure(*c);
        return;
    }
}

void PhysicsWorld::Configure(Collider& c) {
    const Node& node = *c.node();
    const Matrix4x4& matrix = node.localToWorldMatrix();
    const Vector3 scale = node.lossyScale();
    c.MarkSynced();
    c.syncedScale_ = scale;
    c.offset_ = c.center_ * scale;
    c.shape_ = c.MakeShape(glm::abs(scale));

    const Rigidbody* rb = c.rigidbody_;
    using Kind = Collider::Kind;
    c.kind_ = rb ? (rb->isKinematic_ ? Kind::Kinematic : Kind::Dynamic)
                 : (c.moved_ ? Kind::Kinematic : Kind::Static);
    const bool dynamic = c.kind_ == Kind::Dynamic;
    dynamic_[static_cast<size_t>(c.index_)] = dynamic;
    const btScalar mass = dynamic ? std::max(rb->mass_, 1e-3f) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) c.shape_->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, c.shape_.get(), inertia);
    info.m_startWorldTransform = BodyTransform(node, matrix, c.center_);
    c.body_ = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *c.body_;

    int flags = body.getCollisionFlags();
    if (c.kind_ == Kind::Kinematic)
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    body.setUserPointer(&c);
    const bool moving = c.kind_ == Kind::Kinematic && (c.moved_ || !c.isTrigger_);
    body.setUserIndex((c.isTrigger_ ? kTriggerBit : 0) | (dynamic ? kDynamicBit : 0) |
                      (moving ? kMovingBit : 0));
    if (dynamic) {
        if (!rb->useGravity_) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setSleepingThresholds(rb->sleepThreshold_, rb->sleepThreshold_);
        if (rb->collisionDetectionMode_ == CollisionDetectionMode::Continuous) {
            btVector3 centre;
            btScalar radius;
            c.shape_->getBoundingSphere(centre, radius);
            body.setCcdMotionThreshold(radius * 0.5f);
            body.setCcdSweptSphereRadius(radius * 0.5f);
        }
    }
    const PairClass pairs = PairClassOf(body.getUserIndex());
    world_->addRigidBody(&body, pairs.group, pairs.mask);
    if (dynamic) {
        if (!rb->useGravity_) body.setGravity(btVector3(0, 0, 0));
        body.setLinearVelocity(ToBullet(rb->velocity_));
        body.setAngularVelocity(ToBullet(rb->angularVelocity_));
    } else {
        body.forceActivationState(ACTIVE_TAG);
        if (c.kind_ == Kind::Kinematic) LeaveOutOfBodyPasses(*world_, body);
    }
    c.fresh_ = true;
    if (TagIndex* index = IndexOf(node.tag())) Index(*index, c);
}

void PhysicsWorld::Unconfigure(Collider& c) {
    if (!c.body_) return;
    btRigidBody& body = *c.body_;
    if (c.kind_ == Collider::Kind::Dynamic && c.rigidbody_) {
        c.rigidbody_->velocity_ = FromBullet(body.getLinearVelocity());
        c.rigidbody_->angularVelocity_ = FromBullet(body.getAngularVelocity());
    }
    Unindex(c);
    // Bodies resting on it would otherwise sleep in mid-air.
    if (!c.isTrigger_) WakeBodiesTouching(body);
    world_->removeRigidBody(&body);
    c.body_.reset();
    c.shape_.reset();
}

void PhysicsWorld::WakeBodiesTouching(const btCollisionObject& object) {
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (m->getBody0() == &object) const_cast<btCollisionObject*>(m->getBody1())->activate();
        if (m->getBody1() == &object) const_cast<btCollisionObject*>(m->getBody0())->activate();
    }
}

// ---- the step ---------------------------------------------------------------------------------

void PhysicsWorld::AfterFixedStep(float dt) {
    // Synced here rather than before FixedUpdate, so what FixedUpdate moved counts this step.
    SyncIn();
    world_->stepSimulation(dt, 0);
    RefreshStaleLeaves();
    WriteBack();
    DeliverTriggerEnters(tracker_.Update());
}

void PhysicsWorld::SyncIn() {
    using Kind = Collider::Kind;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        if (!c.NodeMovedSinceSync()) {
            // A shape at rest sleeps, so its pairs cost nothing until something moves; a new
            // one stays awake for its first step to find what it overlaps.
            if (c.kind_ == Kind::Dynamic) continue;
            if (c.fresh_) {
                c.fresh_ = false;
                continue;
            }
            btRigidBody& body = *c.body_;
            if (body.getActivationState() != ISLAND_SLEEPING) {
                body.forceActivationState(ISLAND_SLEEPING);
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
            }
            continue;
        }
        const Node& node = *c.node();
        btRigidBody& body = *c.body_;
        if (c.kind_ == Kind::Static || node.lossyScale() != c.syncedScale_) {
            // A static shape that moves becomes a kinematic one for good; a new scale needs a
            // new shape. Both are rare.
            c.moved_ = true;
            Rebuild(c);
            continue;
        }
        if (!c.moved_ && c.kind_ == Kind::Kinematic) StartMoving(c);
        if (c.tagLeaf_) staleLeaves_.push_back(&c);
        c.MarkSynced();
        const btTransform transform = BodyTransform(node, c.syncedMatrix_, c.center_);
        body.setWorldTransform(transform);
        if (c.kind_ == Kind::Dynamic) {
            body.setInterpolationWorldTransform(transform);
            body.activate(true);
        } else {
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
        }
    }
}

void PhysicsWorld::StartMoving(Collider& c) {
    c.moved_ = true;
    btRigidBody& body = *c.body_;
    if (body.getUserIndex() & kMovingBit) return;
    // A trigger at rest until now: it meets what it overlaps from here on, found as the
    // broadphase finds the overlaps of a shape that comes in.
    body.setUserIndex(body.getUserIndex() | kMovingBit);
    struct Overlaps final : btBroadphaseAabbCallback {
        btBroadphaseProxy* self;
        btOverlappingPairCache* pairs;
        bool process(const btBroadphaseProxy* other) override {
            if (other != self)
                pairs->addOverlappingPair(self, const_cast<btBroadphaseProxy*>(other));
            return true;
        }
    } overlaps;
    overlaps.self = body.getBroadphaseHandle();
    const PairClass pairs = PairClassOf(body.getUserIndex());
    overlaps.self->m_collisionFilterGroup = pairs.group;
    overlaps.self->m_collisionFilterMask = pairs.mask;
    overlaps.pairs = world_->getPairCache();
    broadphase_->aabbTest(overlaps.self->m_aabbMin, overlaps.self->m_aabbMax, overlaps);
}

void PhysicsWorld::WriteBack() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (!dynamic_[i]) continue;
        Collider* c = colliders_[i];
        if (!c->body_->isActive()) continue;
        const btTransform& t = c->body_->getWorldTransform();
        const Quaternion rotation = FromBullet(t.getRotation());
        Node& node = *c->node();
        node.SetPositionAndRotation(FromBullet(t.getOrigin()) - rotation * c->offset_, rotation);
        c->MarkSynced();
        if (c->tagLeaf_) c->tagIndex_->Refresh(*c);
    }
}

void PhysicsWorld::DeliverTriggerEnters(const std::vector<TriggerTracker::Pair>& entered) {
    if (entered.empty()) return;
    // Callbacks may disable or destroy colliders; work from a copy and weak handles.
    entering_.assign(entered.begin(), entered.end());
    for (const TriggerTracker::Pair& pair : entering_) {
        const Ref<Collider> a(static_cast<Collider*>(HandleTable::Resolve(pair.a.collider)));
        const Ref<Collider> b(static_cast<Collider*>(HandleTable::Resolve(pair.b.collider)));
        // What enters a trigger hears it first, so a trigger that takes itself away on the
        // enter (a pickup, a bomb) still leaves the news with the other side.
        const bool bFirst = a && b && a->isTrigger_ && !b->isTrigger_;
        Notify(bFirst ? b : a, bFirst ? a : b);
        Notify(bFirst ? a : b, bFirst ? b : a);
    }
}

void PhysicsWorld::Notify(const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!self || !other || self->world_ != this || other->world_ != this) return;
    receivers_.clear();
    self->node()->ForEachComponent<Component>([&](Component* c) { receivers_.emplace_back(c); });
    for (const Ref<Component>& receiver : receivers_) {
        Component* component = receiver.Get();
        if (!component) continue;
        if (!other || other->world_ != this) return;  // a receiver took the other collider away
        component->InvokeHook("OnTriggerEnter", [&] { component->OnTriggerEnter(*other); });
    }
}

// ---- queries ----------------------------------------------------------------------------------

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) const {
    const float length = glm::length(direction);
    maxDistance = std::min(maxDistance, kMaxRayDistance);
    if (!(length > 0) || !(maxDistance > 0) || !std::isfinite(length)) return false;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction * (maxDistance / length));
    FilteredRay<btCollisionWorld::ClosestRayResultCallback> ray(
        from, to, {layerMask, HitsTriggers(triggers)});
    world_->rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    hit = MakeHit(ray.m_collisionObject, ray.m_hitPointWorld, ray.m_hitNormalWorld,
                  ray.m_closestHitFraction * maxDistance);
    return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                              std::vector<RaycastHit>& out, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers, std::string_view tag) {
    out.clear();
    const float length = glm::length(direction);
    maxDistance = std::min(maxDistance, kMaxRayDistance);
    if (!(length > 0) || !(maxDistance > 0) || !std::isfinite(length)) return;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction * (maxDistance / length));
    AllHitsInto ray(from, to, maxDistance, {layerMask, HitsTriggers(triggers), tag}, out);
    if (TagIndex* index = tag.empty() ? nullptr : IndexFor(tag)) {
        index->RayTest(from, to, ray);
    } else {
        world_->rayTest(from, to, ray);
    }
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
}

// ---- tag indexes ------------------------------------------------------------------------------

TagIndex* PhysicsWorld::IndexOf(std::string_view tag) const {
    for (const auto& index : tagIndexes_)
        if (index->tag() == tag) return index.get();
    return nullptr;
}

TagIndex* PhysicsWorld::IndexFor(std::string_view tag) {
    if (tagChangesSeen_ != Node::tagChangesInPlay()) Reindex();
    if (TagIndex* index = IndexOf(tag)) return index;
    if (tagIndexes_.size() == kMaxTagIndexes) return nullptr;
    TagIndex& index = *tagIndexes_.emplace_back(std::make_unique<TagIndex>(std::string(tag)));
    for (Collider* c : colliders_)
        if (c->node()->CompareTag(tag)) Index(index, *c);
    return &index;
}

void PhysicsWorld::Index(TagIndex& index, Collider& c) {
    index.Insert(c);
    // Bullet widens a new body's bounds in its first step.
    if (c.fresh_) staleLeaves_.push_back(&c);
}

void PhysicsWorld::Unindex(Collider& c) {
    if (!c.tagIndex_) return;
    c.tagIndex_->Remove(c);
    staleLeaves_.erase(std::remove(staleLeaves_.begin(), staleLeaves_.end(), &c),
                       staleLeaves_.end());
}

void PhysicsWorld::Reindex() {
    tagChangesSeen_ = Node::tagChangesInPlay();
    for (Collider* c : colliders_) {
        TagIndex* index = IndexOf(c->node()->tag());
        if (index == c->tagIndex_) continue;
        Unindex(*c);
        if (index) Index(*index, *c);
    }
}

void PhysicsWorld::RefreshStaleLeaves() {
    for (Collider* c : staleLeaves_) c->tagIndex_->Refresh(*c);
    staleLeaves_.clear();
}

}  // namespace Engine
