#pragma once
// Sits on each of the start menu's bottom buttons and dresses it in the application's
// signature colour: the base in the colour itself, the outline a lighter shade of it.
#include "engine/core/component.h"
#include "engine/core/math.h"

class StartMenuBottomButton final : public Engine::Component {
  public:
    static constexpr float OUTLINE_LIGHTEN = 0.35f;

    static Engine::Color OutlineColor(const Engine::Color& signature);

    void Start() override;
};
