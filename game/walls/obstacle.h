#pragma once
// A brick of a wall: knocked out, it becomes a flying physics body.
#include "engine/core/core.h"

namespace Engine {
class Rigidbody;
class Collider;
}  // namespace Engine

class Obstacle final : public Engine::Component {
  public:
    static constexpr float DEFAULT_UP_FORCE = 8;
    static constexpr float DEFAULT_FORWARD_OFFSET = 40;
    static constexpr float DEFAULT_IMPACT_FORCE = 60;

    bool isCollidedWith = false;
    Engine::Ref<Engine::Rigidbody> rb;
    Engine::Ref<Engine::Collider> collider;

    bool IsCollidedWith() const { return isCollidedWith; }
    void Awake() override;
    void DestroyBrick(Engine::Node* other);
};
