#pragma once
// The finish line: records the crossing order; the player wins by crossing first. A revive
// after a loss reopens the race: the player starts again a little before the line, the rivals
// that had crossed (or stand in the player's way) wait behind it, and the next crossing decides.
#include <vector>

#include "engine/core/core.h"

class Finish final : public Engine::Component {
  public:
    // How far before the line a revived player starts again, and how far behind the player the
    // rivals it lost to are held.
    static constexpr float REVIVE_RUN_UP = 25;
    static constexpr float REVIVE_HOLD_BEHIND = 15;

    std::vector<Engine::Ref<Engine::Node>> rankings;
    void OnEnable() override;
    void OnTriggerEnter(Engine::Collider& other) override;

  private:
    void OnRevive();
    bool registered_ = false;
};
