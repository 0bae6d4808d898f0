#pragma once
// A control that invokes its listeners when clicked while interactable.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
  public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // The click a script or test asks for, with the same interactable test as a tap.
    void Press();
};

}  // namespace Engine
