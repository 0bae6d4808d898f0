#pragma once
// The physics module's public face: colliders, rigid bodies, ray casts and trigger events.
//
// The module needs no setup: the first collider or rigid body enabled in a world (or the first
// query) makes that world's physics system, which the world owns and steps with its fixed
// steps. Colliders of nodes moved by code are picked up at the next fixed step; dynamic bodies
// write their motion back to their nodes after it. A pair of colliders that starts to overlap,
// one of them a trigger, calls OnTriggerEnter(other) once on every component of each node
// (disabled ones too, so a receiver can enable itself); the overlap ends when they separate or
// either collider is disabled or destroyed. Two shapes that never move never meet: a trigger
// needs a moving collider or a dynamic body to fire.
//
// Ray casts see colliders as the last fixed step left them (and colliders enabled since).
// Layer masks test bit (1 << node->layer()); triggers are hit unless the query or
// Physics::SetQueriesHitTriggers(false) says otherwise. A ray starting inside a collider does
// not hit that collider.
#include <limits>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace Engine {

class Physics {
  public:
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The first collider the ray meets within maxDistance (the direction need not be unit).
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = Infinity, int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray meets, one hit each, nearest first, in place of what `hits` held.
    // The caller keeps the list, so a warm one costs no allocation.
    static void RaycastAll(const Vector3& origin, const Vector3& direction,
                           std::vector<RaycastHit>& hits, float maxDistance = Infinity,
                           int layerMask = AllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // RaycastAll for the colliders of nodes tagged `tag` alone, with the same hits: the world
    // keeps an index of a tag's colliders from its first such cast on, so the others are not
    // even walked past.
    static void RaycastAllWithTag(const Vector3& origin, const Vector3& direction,
                                  std::string_view tag, std::vector<RaycastHit>& hits,
                                  float maxDistance = Infinity);

    static Vector3 gravity();  // (0, -9.81, 0) unless set
    static void SetGravity(const Vector3& gravity);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

}  // namespace Engine
