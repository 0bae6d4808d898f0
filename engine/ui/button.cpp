/*
 * Sends both pointer clicks and scripted presses through one active and interactable check before
 * the listeners are invoked.
 */
#include "engine/ui/button.h"

#include "engine/assets/reflection.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void RegisterButtonTypes() {
    Reflect::Component<Button>("Button").Base<Selectable>();
}

}  // namespace Engine
