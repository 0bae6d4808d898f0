#pragma once
// What a ray cast reports about one hit.
#include "engine/core/math.h"

namespace Engine {

class Collider;
class Node;
class Rigidbody;

// The pointers stay valid for the rest of the frame (destruction is deferred); do not keep
// them longer.
struct RaycastHit {
    Vector3 point{0, 0, 0};   // where the ray met the collider, in world space
    Vector3 normal{0, 0, 0};  // the collider's surface normal there
    float distance = 0;       // from the ray's origin
    Collider* collider = nullptr;
    Node* node = nullptr;            // the collider's node
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
};

// Whether a query sees trigger colliders. UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace Engine
