/*
 * Registers UiElement with the engine's reflection under its own name.
 */
#include "framework/core/ui/ui_element.h"

#include "engine/assets/reflection.h"

void RegisterUiElementTypes() {
    Engine::Reflect::Component<UiElement>("UiElement");
}
