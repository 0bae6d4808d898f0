#pragma once
// On every vehicle model: how tall it is, for the race camera.
#include "engine/core/core.h"

class CarModel final : public Engine::Component {
public:
    int height = 1;
    int Height() const { return height; }
};
