#pragma once
// The scene's binding of a button to the level restart: the editor's restart button, shown
// during the race, takes the player back to the garage through the same restart as the race
// overlay's.
#include "engine/core/core.h"

class RestartOnClick final : public Engine::Component {
  public:
    void Awake() override;
};
