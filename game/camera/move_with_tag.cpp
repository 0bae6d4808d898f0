/*
 * Keeps a node at an offset from a tagged target. StartFollowing finds the target and measures the
 * offset, and FixedUpdate then eases the node towards target plus offset until following stops.
 */
#include "game/camera/move_with_tag.h"

#include "engine/assets/reflection.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"

using namespace Engine;

void MoveWithTag::OnEnable() {
    if (registered_) return;
    registered_ = true;
    EventManager::AddListener<Events::Core::Init>(this, [this] {
        if (!followFromTheStart) isFollowing = false;
    });
}

void MoveWithTag::StartFollowing(bool isDistanceZero) {
    initialPosition = node()->position();
    target = World::Current().FindWithTag(targetTag);
    // A node at (3, 10, -4) and a target at (1, 0, 0) give an offset of (2, 10, -4). With a zero
    // offset the node heads for the target itself.
    distance = (isDistanceZero || !target) ? Vector3(0) : node()->position() - target->position();
    isFollowing = true;
}

void MoveWithTag::FixedUpdate() {
    // Tried on each fixed step until a tagged node exists. StopFollowing keeps `target`, so a
    // stopped follow is not restarted here while that reference holds.
    if (followFromTheStart && !target && World::Current().FindWithTag(targetTag))
        StartFollowing(false);
    if (!isFollowing || !target) return;
    targetPosition = target->position() + distance;
    const Vector3 current = node()->position();
    const Vector3 next =
        Mathf::SmoothDamp(current, targetPosition, mVelocity, smoothing, Time::deltaTime());
    Vector3 movement = next - current;
    // A frozen axis keeps its present coordinate, wherever the target goes.
    if (freezeXPos) movement.x = 0;
    if (freezeYPos) movement.y = 0;
    if (freezeZPos) movement.z = 0;
    node()->SetPosition(current + movement);
}

void RegisterMoveWithTagTypes() {
    Reflect::Component<MoveWithTag>("MoveWithTag")
        .Field("targetTag", &MoveWithTag::targetTag)
        .Field("smoothing", &MoveWithTag::smoothing)
        .Field("followFromTheStart", &MoveWithTag::followFromTheStart)
        .Field("freezeXPos", &MoveWithTag::freezeXPos)
        .Field("freezeYPos", &MoveWithTag::freezeYPos)
        .Field("freezeZPos", &MoveWithTag::freezeZPos);
}
