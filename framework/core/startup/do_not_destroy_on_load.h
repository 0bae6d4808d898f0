#pragma once
// Marks its scene object to survive scene loads (the start-up scene's managers and overlay).
#include "engine/core/component.h"

class DoNotDestroyOnLoad final : public Engine::Component {
  public:
    void OnEnable() override;

  private:
    bool marked = false;
};
