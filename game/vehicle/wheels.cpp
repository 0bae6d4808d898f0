#include "game/vehicle/wheels.h"

#include "engine/assets/reflection.h"

using namespace Engine;

void Wheels::Awake() {
    for (auto& c : node()->children()) wheels.emplace_back(c.get());
}

void Wheels::Update() {
    const size_t count = wheels.size();
    const float angle = speed * SPEED_MULTIPLIER;
    if (count == 4 || count == 6) {
        // Only the first four turn; the two sides mirror each other.
        for (size_t i = 0; i < 4; ++i)
            if (Node* w = wheels[i].Get())
                w->Rotate(Vector3(i % 2 == 0 ? angle : -angle, 0, 0), Space::Self);
    } else if (count == 5) {
        for (auto& wheel : wheels)
            if (Node* w = wheel.Get()) w->Rotate(Vector3(angle, 0, 0), Space::Self);
    }
}

void RegisterWheelsTypes() {
    Reflect::Component<Wheels>("Wheels");
}
