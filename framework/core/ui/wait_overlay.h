#pragma once
// Covers the screen while an advert loads; the back key goes nowhere meanwhile.
#include "framework/core/ui/ui_element.h"

class WaitOverlay final : public UiElement {
  public:
    bool HandleBackButton() override { return true; }
};
