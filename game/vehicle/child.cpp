/*
 * Stores this node's pose in a parent's local space, then reapplies it in every LateUpdate. Until
 * a parent is found, the same method searches by name, once the game state is past loading.
 */
#include "game/vehicle/child.h"

#include "engine/assets/reflection.h"
#include "game/state/game_manager.h"

using namespace Engine;

void Child::LateUpdate() {
    if (Node* p = parent.Get()) {
        node()->SetPosition(p->TransformPoint(pos));
        const Vector3 worldForward = p->TransformDirection(fw);
        const Vector3 worldUp = p->TransformDirection(up);
        // A zero forward or up gives no direction to look along, so the rotation falls back to
        // identity.
        const bool zero = glm::length(worldForward) < 1e-6f || glm::length(worldUp) < 1e-6f;
        node()->SetRotation(zero ? Quaternion(1, 0, 0, 0)
                                 : QuaternionLookRotation(worldForward, worldUp));
        return;
    }
    const auto state =
        GameManager::instance ? GameManager::instance->state : GameManager::State::NONE;
    if (state == GameManager::State::NONE || state == GameManager::State::LOADING) return;
    Node* found = World::Current().FindNode(DEFAULT_PARENT_NAME);
    if (!found) return;
    parent = found;
    // With keepInitialDistance, a later parent reuses the first captured pose instead of measuring
    // a new one.
    if (keepInitialDistance && firstInitialized) return;
    pos = found->InverseTransformPoint(node()->position());
    fw = found->InverseTransformDirection(node()->forward());
    up = found->InverseTransformDirection(node()->up());
    firstInitialized = true;
}

void RegisterChildTypes() {
    Reflect::Component<Child>("Child").Field("keepInitialDistance", &Child::keepInitialDistance);
}
