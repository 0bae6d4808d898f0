#pragma once
// Shown while a challenge level waits for its first tap. Its home button gives up the
// challenge: the scene restarts on the normal level and opens the challenges menu on the
// challenge that was left.
#include "engine/core/core.h"
#include "framework/core/ui/ui_element.h"

class ChallengeStartMenu final : public UiElement {
  public:
    void OnHomeButtonPressed();

    void OnEnable() override;

  private:
    bool listening = false;
};
