#pragma once
// The start menu's full-screen tap area: a tap on it starts the race.
#include "engine/core/component.h"

class StartOverlay final : public Engine::Component {
  public:
    void OnClick();

    void Start() override;
};
