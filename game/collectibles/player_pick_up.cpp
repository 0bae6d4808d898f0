/*
 * Traces the collider to its vehicle; one without a vehicle node or a Vehicle component counts as
 * not the player's.
 */
#include "game/collectibles/player_pick_up.h"

#include "game/vehicle/car_model.h"
#include "game/vehicle/vehicle.h"

bool IsPlayerVehicle(const Engine::Collider& other) {
    Engine::Node* vehicleNode = CarModel::VehicleNodeOf(other);
    const Vehicle* vehicle = vehicleNode ? vehicleNode->GetComponent<Vehicle>() : nullptr;
    return vehicle && vehicle->IsPlayer();
}
