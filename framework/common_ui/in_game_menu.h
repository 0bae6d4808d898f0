#pragma once
// The race overlay: a restart button and, when a rewarded advert is ready, a button that
// skips the level for one (SkipLevelButton on the node "SkipButton").
#include "framework/core/ui/ui_element.h"

class InGameMenu : public UiElement {
  public:
    void Start() override;
    void OnShow() override;
    // The restart button: the game restarts the level.
    void OnResetButtonPressed();
    static bool CanShowSkipButton();
};
