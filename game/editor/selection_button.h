/*
 * Declares a toggle button that keeps its own on/off state, reacts to presses through the pointer
 * handlers and refers to a tick and a parts box by Ref.
 */
#pragma once
// A part button: the first character of its node's name is its part letter.
#include "engine/core/core.h"
#include "engine/ui/ui.h"

class Tick;
class FullBox;

class SelectionButton final : public Engine::Component,
                              public Engine::IPointerDownHandler,
                              public Engine::IPointerUpHandler {
  public:
    Engine::Ref<Tick> tick;
    Engine::Ref<FullBox> fullBox;

    bool Selected() const { return selected_; }
    void SetSelected(bool value);

    void Awake() override;
    void OnEnable() override;
    void OnClick();
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnResetSelections();

  private:
    bool selected_ = false;
    // Keeps OnEnable from adding the ResetSelections listener twice.
    bool registered_ = false;
};
