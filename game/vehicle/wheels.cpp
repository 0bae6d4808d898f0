#include "game/vehicle/wheels.h"

#include "engine/assets/reflection.h"

using namespace Engine;

void Wheels::Awake() {
    for (auto& c : node()->children()) wheels.emplace_back(c.get());
}

void Wheels::Update() {
    const size_t count = wheels.size();
    const float angle = speed * SPEED_MULTIPLIER;
    // Each side's turn is worked out once for all its wheels.
    if (count == 4 || count == 6) {
        // Only the first four turn; the two sides mirror each other.
        const Quaternion turns[2] = {QuaternionFromEuler(Vector3(angle, 0, 0)),
                                     QuaternionFromEuler(Vector3(-angle, 0, 0))};
        for (size_t i = 0; i < 4; ++i)
            if (Node* w = wheels[i].Get()) w->Rotate(turns[i % 2], Space::Self);
    } else if (count == 5) {
        const Quaternion turn = QuaternionFromEuler(Vector3(angle, 0, 0));
        for (auto& wheel : wheels)
            if (Node* w = wheel.Get()) w->Rotate(turn, Space::Self);
    }
}

void RegisterWheelsTypes() {
    Reflect::Component<Wheels>("Wheels");
}
