#include "game/vehicle/car_model.h"

#include "engine/assets/reflection.h"

namespace {
const auto carModelType =
    Engine::Reflect::Component<CarModel>("CarModel").Field("height", &CarModel::height);
}

Engine::Node* CarModel::VehicleNodeOf(const Engine::Component& collider) {
    Engine::Node* modelCollider = collider.node();
    if (!modelCollider || !modelCollider->GetComponent<CarModel>()) return nullptr;
    Engine::Node* parent = modelCollider->parent();
    return parent ? parent->parent() : nullptr;
}
