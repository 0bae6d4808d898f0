#pragma once
// Keeps a screen-edge element clear of a notch: moves it in by the safe area's inset on each
// side it is anchored to, less a margin the layout already leaves.
#include "engine/core/component.h"

class SafeAreaUiElement : public Engine::Component {
  public:
    static constexpr float NOTCHED_MARGIN_OFFSET = 13;
    static constexpr float NOTCHED_MARGIN_OFFSET_REFERENCE_HEIGHT = 1280;

    // Called once, by the UI manager's first initialisation.
    void Adjust();
};
