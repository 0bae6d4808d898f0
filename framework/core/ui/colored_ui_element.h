#pragma once
// Recolours the image and the text on its node, whichever of them are there.
#include "engine/core/component.h"
#include "engine/core/math.h"

class ColoredUiElement : public Engine::Component {
  public:
    void SetColor(const Engine::Color& color);
};
