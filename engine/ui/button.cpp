#include "engine/ui/button.h"

#include "engine/assets/reflection.h"

namespace Engine {

namespace {
const auto buttonType = Reflect::Component<Button>("Button").Base<Selectable>();
}  // namespace

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Engine
