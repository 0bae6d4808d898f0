/*
 * Looks the image and the text up on every call instead of keeping them, so one added later is
 * coloured by the next call.
 */
#include "framework/core/ui/colored_ui_element.h"

#include "engine/assets/reflection.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

void ColoredUiElement::SetColor(const Engine::Color& color) {
    if (auto* image = GetComponent<Engine::Image>()) image->color = color;
    if (auto* text = GetComponent<Engine::Text>()) text->color = color;
}

void RegisterColoredUiElementTypes() {
    Engine::Reflect::Component<ColoredUiElement>("ColoredUiElement");
}
