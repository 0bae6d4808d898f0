#pragma once
// On every vehicle model: how tall it is, for the race camera.
#include "engine/core/core.h"

class CarModel final : public Engine::Component {
  public:
    int height = 1;
    int Height() const { return height; }

    // The vehicle a collider belongs to when it is a vehicle model's (the model sits two
    // levels below its vehicle); null for any other collider.
    static Engine::Node* VehicleNodeOf(const Engine::Component& collider);
};
