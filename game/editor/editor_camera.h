#pragma once
// A camera that only draws in the editor phase: the parts boxes' strip over the garage. It
// switches its node's camera off when the race begins and back on for the next editor phase.
#include "engine/core/core.h"

class EditorCamera final : public Engine::Component {
  public:
    void OnEnable() override;

  private:
    void SetCameraOn(bool on);
    bool registered_ = false;
};
