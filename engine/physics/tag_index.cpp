/*
 * Keeps colliders as leaves of a Bullet dynamic tree and casts rays through it. A leaf copies the
 * box of the body's broadphase proxy, so the body needs that proxy before Insert, and Refresh has
 * to follow when the box moves. The collider stores its own leaf, which lets Remove and Refresh
 * reach it without a search. RayTest walks the tree, filters the leaves it meets and hands the
 * rest to Bullet's exact shape test.
 */
#include "engine/physics/tag_index.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/collider.h"

namespace Engine {

namespace {

btDbvtVolume BoundsOf(const btRigidBody& body) {
    const btBroadphaseProxy& proxy = *body.getBroadphaseHandle();
    return btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
}

bool SameCorner(const btVector3& a, const btVector3& b) {
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}

}  // namespace

void TagIndex::Insert(Collider& c) {
    c.tagLeaf_ = tree_.insert(BoundsOf(*c.body_), &c);
    c.tagIndex_ = this;
}

void TagIndex::Remove(Collider& c) {
    tree_.remove(c.tagLeaf_);
    c.tagLeaf_ = nullptr;
    c.tagIndex_ = nullptr;
}

void TagIndex::Refresh(Collider& c) {
    btDbvtVolume bounds = BoundsOf(*c.body_);
    const btDbvtVolume& held = c.tagLeaf_->volume;
    // An update takes the leaf out of the tree and inserts it again, so an unchanged box skips
    // that work.
    if (SameCorner(held.Mins(), bounds.Mins()) && SameCorner(held.Maxs(), bounds.Maxs())) return;
    tree_.update(c.tagLeaf_, bounds);
}

void TagIndex::RayTest(const btVector3& from, const btVector3& to,
                       btCollisionWorld::RayResultCallback& callback) const {
    // The ray's set-up as the world's ray test makes it, so the same bounds let it through.
    btVector3 direction = to - from;
    direction.normalize();
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        // A zero component has no inverse, so a very large number stands in. From (0, 5, 0) to (0,
        // 1, 0) the direction is (0, -1, 0), the signs are 0, 1, 0 and lambdaMax is 4.
        inverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
        signs[i] = inverse[i] < 0;
    }
    const btScalar lambdaMax = direction.dot(to - from);
    const btTransform fromTransform(btMatrix3x3::getIdentity(), from);
    const btTransform toTransform(btMatrix3x3::getIdentity(), to);

    struct Candidates final : btDbvt::ICollide {
        const btTransform* from;
        const btTransform* to;
        btCollisionWorld::RayResultCallback* callback;
        void Process(const btDbvtNode* leaf) override {
            btRigidBody* body = static_cast<Collider*>(leaf->data)->body_.get();
            // A hit at fraction 0 lies at the ray's start, and nothing can be nearer.
            if (callback->m_closestHitFraction == btScalar(0)) return;
            if (!callback->needsCollision(body->getBroadphaseHandle())) return;
            btCollisionWorld::rayTestSingle(*from, *to, body, body->getCollisionShape(),
                                            body->getWorldTransform(), *callback);
        }
    } candidates;
    candidates.from = &fromTransform;
    candidates.to = &toTransform;
    candidates.callback = &callback;
    const btVector3 zero(0, 0, 0);
    tree_.rayTestInternal(tree_.m_root, from, to, inverse, signs, lambdaMax, zero, zero, stack_,
                          candidates);
}

}  // namespace Engine
