#pragma once
// The finish line: records the crossing order; the player wins by crossing first.
#include <vector>

#include "engine/core/core.h"

class Finish final : public Engine::Component {
  public:
    std::vector<Engine::Ref<Engine::Node>> rankings;
    void OnTriggerEnter(Engine::Collider& other) override;
};
