#pragma once
// Base of UI controls the player operates: an interactable switch (also answering to the
// canvas groups above) and a colour tint of a target graphic showing the control's state.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace Engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    enum class Transition { None, ColorTint };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic tinted by the transition; the node's own graphic when unset.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable itself and allowed by every canvas group above it.
    bool IsInteractable() const;
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override { ApplyTransition(); }
    void OnDisable() override;

    // Shows the control's state now. The control, the event system (selection) and the canvas
    // groups above it call this when what it depends on changes, so no frame pays for it.
    void ApplyTransition();

  private:
    friend struct SelectableFields;

    bool interactable_ = true;
    bool pointerDown_ = false;
};

}  // namespace Engine
