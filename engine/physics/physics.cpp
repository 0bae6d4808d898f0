/*
 * Forwards each static call to the physics system of the current world, so gravity and the trigger
 * setting belong to that world and not to the process.
 */
#include "engine/physics/physics.h"

#include "engine/physics/physics_world.h"

namespace Engine {

// A miss leaves `hit` untouched; a zero direction or a maxDistance of zero or less counts as one.
// The direction's length does not stretch the ray: (0, 0, 2) with maxDistance 10 is scaled by 10 /
// 2 and ends 10 units away. Infinity is cut to 1e5.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().Raycast(origin, direction, hit, maxDistance, layerMask,
                                           triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

void Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                         std::vector<RaycastHit>& hits, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    PhysicsWorld::Current().RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers);
}

// An empty tag filters nothing, so this then returns what RaycastAll does with its default layers
// and triggers.
void Physics::RaycastAllWithTag(const Vector3& origin, const Vector3& direction,
                                std::string_view tag, std::vector<RaycastHit>& hits,
                                float maxDistance) {
    PhysicsWorld::Current().RaycastAll(origin, direction, hits, maxDistance, AllLayers,
                                       QueryTriggerInteraction::UseGlobal, tag);
}

Vector3 Physics::gravity() {
    return PhysicsWorld::Current().gravity();
}

void Physics::SetGravity(const Vector3& gravity) {
    PhysicsWorld::Current().SetGravity(gravity);
}

bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Current().queriesHitTriggers;
}

// Changes only casts that pass UseGlobal, which RaycastAllWithTag always does; Collide overrides
// it.
void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsWorld::Current().queriesHitTriggers = hit;
}

}  // namespace Engine
