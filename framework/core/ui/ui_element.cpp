#include "framework/core/ui/ui_element.h"

#include "engine/assets/reflection.h"

namespace {
const auto uiElementType = Engine::Reflect::Component<UiElement>("UiElement");
}  // namespace
