/*
 * Takes hits from whatever carries a WallDestroyer and adds their damage up. Below INITIAL_HP a
 * hit knocks out a few random bricks and throws a vehicle back; from there on it knocks out all
 * that remain and bursts the shell. The bricks are the children of the wall's first child, and
 * each one knocked out leaves that group, so the group's child count is what still stands.
 */
#include "game/walls/wall.h"

#include "engine/assets/reflection.h"
#include "engine/physics/physics.h"
#include "framework/core/utils/d_random.h"
#include "game/vehicle/car_model.h"
#include "game/vehicle/vehicle.h"
#include "game/walls/obstacle.h"
#include "game/walls/projectile.h"
#include "game/walls/wall_destroyer.h"

using namespace Engine;

void Wall::OnTriggerEnter(Collider& other) {
    Node* n = other.node();
    auto* destroyer = n ? n->GetComponent<WallDestroyer>() : nullptr;
    if (destroyer && acceptCollision) Impact(n, destroyer->Damage());
}

void Wall::Impact(Node* other, int damage) {
    damageTaken += damage;
    // With damage 1 per hit, totals 1 and 2 stay in this branch and 3 brings the wall down; a
    // single hit of 3 does so at once.
    if (damageTaken < INITIAL_HP) {
        for (int i = 0; i < BRICKS_DESTROYED_ON_IMPACT; ++i) DestroyOneBrick(other);
        if (other && other->GetComponent<CarModel>()) {
            // The model's collider sits two levels below the vehicle.
            Node* parent = other->parent();
            Node* vehicleNode = parent ? parent->parent() : nullptr;
            if (auto* vehicle = vehicleNode ? vehicleNode->GetComponent<Vehicle>() : nullptr)
                vehicle->Deflect();
        }
        return;
    }
    DestroyWall(other);
    if (auto* shell = other ? other->GetComponent<Projectile>() : nullptr) shell->SelfDestruct();
}

int Wall::RemainingBricks() const {
    return node()->childCount() > 0 ? static_cast<int>(node()->GetChild(0)->childCount()) : 0;
}

void Wall::DestroyWall(Node* other) {
    // The count is taken once, before the loop, because the group shrinks with each brick.
    DestroyBricks(other, RemainingBricks());
}

void Wall::DestroyBricks(Node* other, int brickCounts) {
    for (int i = 0; i < brickCounts; ++i) DestroyOneBrick(other);
}

void Wall::DestroyOneBrick(Node* other) {
    if (node()->childCount() == 0) return;
    Node* group = node()->GetChild(0);
    // An impact may ask for more bricks than are left; the surplus calls end here.
    if (group->childCount() == 0) return;
    const int pick = Utils::DRandom::Range(0, static_cast<int>(group->childCount()));
    Node* brick = group->GetChild(static_cast<size_t>(pick));
    if (auto* obstacle = brick->GetComponent<Obstacle>()) {
        obstacle->DestroyBrick(other);
    } else {
        brick->SetParent(node()->parent(),
                         true);  // a brick without its part still leaves the group
    }
}

void RegisterWallTypes() {
    Reflect::Component<Wall>("Wall");
}
