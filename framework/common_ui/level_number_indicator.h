#pragma once
// The level's number at the top of the screen: "Level 7", or "Challenge #3" while a challenge
// is played. Refreshes when it first starts and on every scene Init.
#include <string>

#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "framework/core/ui/ui_element.h"

class LevelNumberIndicator : public UiElement {
  public:
    void Start() override;

    // What the indicator reads for the level being played now.
    static std::string CurrentLevelText();

  private:
    void Refresh();

    Engine::Ref<Engine::Text> text;
};
