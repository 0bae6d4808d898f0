#include "game/finish/finish.h"

#include "engine/assets/reflection.h"
#include "engine/physics/physics.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "game/state/game_manager.h"
#include "game/vehicle/car_model.h"
#include "game/vehicle/vehicle.h"

using namespace Engine;

void Finish::OnTriggerEnter(Collider& other) {
    Node* vehicleNode = CarModel::VehicleNodeOf(other);
    if (!vehicleNode) return;
    rankings.emplace_back(vehicleNode);
    auto* vehicle = vehicleNode->GetComponent<Vehicle>();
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
