#pragma once
// A brick wall across the track: hits knock bricks out and throw vehicles back; the third
// hit brings it down.
#include "engine/core/core.h"

class Wall final : public Engine::Component {
  public:
    static constexpr int INITIAL_HP = 3;
    static constexpr int BRICKS_DESTROYED_ON_IMPACT = 6;

    int damageTaken = 0;
    bool acceptCollision = true;

    void OnTriggerEnter(Engine::Collider& other) override;
    void Impact(Engine::Node* other, int damage);
    void DestroyWall(Engine::Node* other);
    void DestroyBricks(Engine::Node* other, int brickCounts);
    void DestroyOneBrick(Engine::Node* other);
    int RemainingBricks() const;
};
