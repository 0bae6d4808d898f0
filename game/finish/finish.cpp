/*
 * Ranks vehicles as they enter the finish trigger and decides the player's race by whether the
 * player is first in rankings. A revive puts the player back before the line, moves rivals behind
 * the player and empties rankings, so the next crossing is judged afresh. Both paths share
 * rankings, whose order is the order of crossing.
 */
#include "game/finish/finish.h"

#include "engine/assets/reflection.h"
#include "engine/physics/physics.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "game/state/game_manager.h"
#include "game/vehicle/car_model.h"
#include "game/vehicle/vehicle.h"

using namespace Engine;

void Finish::OnEnable() {
    if (registered_) return;
    registered_ = true;
    EventManager::AddListener<Events::Progression::Revive>(this, [this] { OnRevive(); });
}

void Finish::OnRevive() {
    std::vector<Vehicle*> crossed;
    Vehicle* player = nullptr;
    for (const Ref<Node>& ranked : rankings) {
        auto* vehicle = ranked ? ranked->GetComponent<Vehicle>() : nullptr;
        if (!vehicle) continue;
        if (vehicle->IsPlayer()) {
            player = vehicle;
        } else {
            crossed.push_back(vehicle);
        }
    }
    // A fail that no crossing caused (the console's) leaves the race as it stands.
    if (!player) return;
    // With the line at z = 500, the player restarts at 475 and the rivals are held at 460.
    const float restart = node()->position().z - REVIVE_RUN_UP;
    const Vector3 at = player->node()->position();
    player->Rejoin(Vector3(at.x, at.y, restart), true);
    // Rivals between the player's new start and the line would win it at once: they wait too.
    for (Vehicle* rival : World::Current().FindObjectsOfType<Vehicle>())
        if (!rival->IsPlayer() && !rival->hasFinished && rival->node()->position().z > restart)
            crossed.push_back(rival);
    for (Vehicle* rival : crossed) {
        const Vector3 p = rival->node()->position();
        rival->Rejoin(Vector3(p.x, p.y, restart - REVIVE_HOLD_BEHIND), false);
    }
    // Without this the next crossing could never make the size 1, so the player could not win.
    rankings.clear();
}

void Finish::OnTriggerEnter(Collider& other) {
    Node* vehicleNode = CarModel::VehicleNodeOf(other);
    if (!vehicleNode) return;
    // Added before the check below, so a size of 1 means this vehicle crossed first.
    rankings.emplace_back(vehicleNode);
    auto* vehicle = vehicleNode->GetComponent<Vehicle>();
    // Outside the PLAYING state a crossing is still ranked, but it raises neither Win nor Fail.
    const bool playing =
        GameManager::instance && GameManager::instance->state == GameManager::State::PLAYING;
    if (vehicle && vehicle->IsPlayer() && playing) {
        if (rankings.size() == 1) {
            EventManager::Call(Events::Progression::Win(0, false, 0));
        } else {
            EventManager::Call(Events::Progression::Fail(0, true));
        }
    }
    if (vehicle) {
        vehicle->Brake();
        vehicle->HasFinished();
    }
}

void RegisterFinishTypes() {
    Reflect::Component<Finish>("Finish");
}
