#pragma once
// One line of text for the player, such as an advert or store error, shown by the game's UI
// manager when "ShowMessage" is invoked on it. The text is the "Text" of the child "Box"; its
// OK button, the back key and a tap beside the box all hide it.
#include <string>

#include "framework/core/ui/ui_element.h"

class MessageBox final : public UiElement {
  public:
    void ShowMessage(const std::string& message);
    // Hides the box through the main UI manager.
    void Hide();
    bool HandleBackButton() override {
        Hide();
        return true;
    }

    void Start() override;
    void OnShow() override { Bind(); }

  private:
    void Bind();
    bool bound = false;
};
