/*
 * The settings choose whom to follow and how; the fields below them hold the follow in progress,
 * set up by StartFollowing and used by FixedUpdate.
 */
#pragma once
// Follows the first object with a tag, keeping an offset, with a critically damped step.
#include <string>

#include "engine/core/core.h"

class MoveWithTag final : public Engine::Component {
  public:
    std::string targetTag = "Player";
    float smoothing = 0.05f;
    bool followFromTheStart = false;
    bool freezeXPos = false, freezeYPos = false, freezeZPos = false;

    Engine::Ref<Engine::Node> target;
    // Carried from step to step by SmoothDamp, which needs the last speed to continue smoothly.
    Engine::Vector3 mVelocity{0};
    Engine::Vector3 initialPosition{0};
    Engine::Vector3 targetPosition{0};
    Engine::Vector3 distance{0};
    bool isFollowing = false;

    void StartFollowing(bool isDistanceZero);
    void StopFollowing() { isFollowing = false; }
    // StartFollowing overwrites the offset, so a custom one has to be set after it.
    void SetDistance(const Engine::Vector3& d) { distance = d; }
    Engine::Vector3 GetDistance() const { return distance; }

    void OnEnable() override;
    void FixedUpdate() override;

  private:
    bool registered_ = false;
};
