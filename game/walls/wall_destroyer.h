#pragma once
// On anything that damages walls: vehicle models and shells.
#include "engine/core/core.h"

class WallDestroyer final : public Engine::Component {
  public:
    int damage = 1;
    int Damage() const { return damage; }
};
