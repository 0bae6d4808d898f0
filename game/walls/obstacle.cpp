/*
 * Turns a fixed brick into a loose one: DestroyBrick frees the body that Awake looked up, throws
 * it forward and up, then moves the node out of its wall.
 */
#include "game/walls/obstacle.h"

#include "engine/assets/reflection.h"
#include "engine/physics/physics.h"

using namespace Engine;

void Obstacle::Awake() {
    rb = GetComponent<Rigidbody>();
    collider = GetComponent<Collider>();
}

void Obstacle::DestroyBrick(Node* other) {
    isCollidedWith = true;
    // The body must stop being kinematic before AddForce below, as a kinematic body does not
    // respond to forces.
    if (Rigidbody* body = rb.Get()) {
        body->SetIsKinematic(false);
        body->SetCollisionDetectionMode(CollisionDetectionMode::Discrete);
    }
    if (Collider* c = collider.Get()) c->SetIsTrigger(false);
    const Vector3 from = other ? other->position() : node()->position();
    // Aims from the hitter at a point 40 ahead of the brick. A hitter at (0, 0, 95) and a brick at
    // (2, 0, 100) give (2, 0, 45), so the push is about (2.7, 8, 59.9).
    const Vector3 aim = node()->position() + Vector3(0, 0, DEFAULT_FORWARD_OFFSET) - from;
    const float length = glm::length(aim);
    const Vector3 dir = length > 1e-6f ? aim / length : kForward;
    if (Rigidbody* body = rb.Get())
        body->AddForce(Vector3(0, DEFAULT_UP_FORCE, 0) + DEFAULT_IMPACT_FORCE * dir,
                       ForceMode::VelocityChange);
    if (node()->name().find("Brick") != std::string::npos && node()->childCount() > 0)
        node()->GetChild(0)->SetActive(false);
    // Out of the brick group, so later picks no longer see it.
    Node* group = node()->parent();
    Node* wall = group ? group->parent() : nullptr;
    node()->SetParent(wall ? wall->parent() : nullptr, true);
}

void RegisterObstacleTypes() {
    Reflect::Component<Obstacle>("Obstacle");
}
