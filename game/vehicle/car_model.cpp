/*
 * Finds the vehicle above a model's collider by climbing two parents, giving null if either is
 * missing, and registers the model's height for reflection.
 */
#include "game/vehicle/car_model.h"

#include "engine/assets/reflection.h"

Engine::Node* CarModel::VehicleNodeOf(const Engine::Component& collider) {
    Engine::Node* modelCollider = collider.node();
    if (!modelCollider || !modelCollider->GetComponent<CarModel>()) return nullptr;
    Engine::Node* parent = modelCollider->parent();
    return parent ? parent->parent() : nullptr;
}

void RegisterCarModelTypes() {
    Engine::Reflect::Component<CarModel>("CarModel").Field("height", &CarModel::height);
}
