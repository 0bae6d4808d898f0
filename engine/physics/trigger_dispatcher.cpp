#include "engine/physics/trigger_dispatcher.h"

#include "engine/physics/trigger_tracker.h"

namespace Engine {

namespace {

// An object's user index is set before it joins the world and kept until it leaves, so this
// tells the same when a manifold is dropped as when it was made.
bool EitherIsTrigger(const btCollisionObject* a, const btCollisionObject* b) {
    return ((a->getUserIndex() | b->getUserIndex()) & TriggerTracker::kTriggerBit) != 0;
}

}  // namespace

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* configuration,
                                     TriggerTracker& tracker)
    : btCollisionDispatcher(configuration), tracker_(tracker) {}

btPersistentManifold* TriggerDispatcher::getNewManifold(const btCollisionObject* a,
                                                        const btCollisionObject* b) {
    btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(a, b);
    if (EitherIsTrigger(a, b)) tracker_.ManifoldMade(*manifold);
    return manifold;
}

void TriggerDispatcher::releaseManifold(btPersistentManifold* manifold) {
    if (EitherIsTrigger(manifold->getBody0(), manifold->getBody1()))
        tracker_.ManifoldReleased(*manifold);
    btCollisionDispatcher::releaseManifold(manifold);
}

}  // namespace Engine
