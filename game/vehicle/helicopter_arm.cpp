/*
 * Spins the rotor about its up axis at a speed in degrees per second, which tweens between an idle
 * and a flight value. IsFullSpeed flips at once, while the speed takes half a second to follow.
 */
#include "game/vehicle/helicopter_arm.h"

#include <cmath>

#include "engine/assets/reflection.h"
#include "engine/tween/tween.h"

using namespace Engine;

void HelicopterArm::Update() {
    node()->SetLocalRotation(node()->localRotation() *
                             glm::angleAxis(speed * Time::deltaTime() * Mathf::Deg2Rad, kUp));
}

void HelicopterArm::SpinTo(float target) {
    // Going from 200 to 1600 is tweened; a gap of 1 or less is simply set.
    if (std::fabs(speed - target) > 1.0f) {
        Tweens::To([this] { return speed; }, [this](float v) { speed = v; }, target, 0.5f)
            .SetEase(Ease::Linear)
            .SetTarget(this);
    } else {
        speed = target;
    }
}

void HelicopterArm::FullSpeed() {
    IsFullSpeed = true;
    SpinTo(MAX_SPEED);
}

void HelicopterArm::NormalSpeed() {
    IsFullSpeed = false;
    SpinTo(NORMAL_SPEED);
}

void RegisterHelicopterArmTypes() {
    Reflect::Component<HelicopterArm>("HelicopterArm");
}
