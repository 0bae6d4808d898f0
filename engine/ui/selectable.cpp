/*
 * Keeps a control's pressed flag and turns its current state into the tint of one graphic. Pointer
 * events, SetInteractable and enabling all end in ApplyTransition, which derives the tint afresh
 * from the flags, the canvas groups and the event system's selection. It keeps no record of the
 * previous tint, so repeating a call does no harm.
 */
#include "engine/ui/selectable.h"

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace Engine {

// A friend of Selectable, because the private interactable_ is registered by member pointer.
struct SelectableFields {
    static bool Register() {
        Reflect::Enum<Selectable::Transition>("Transition",
                                              {{"None", Selectable::Transition::None},
                                               {"ColorTint", Selectable::Transition::ColorTint}});
        Reflect::Struct<ColorBlock>("ColorBlock")
            .Field("normalColor", &ColorBlock::normalColor)
            .Field("highlightedColor", &ColorBlock::highlightedColor)
            .Field("pressedColor", &ColorBlock::pressedColor)
            .Field("selectedColor", &ColorBlock::selectedColor)
            .Field("disabledColor", &ColorBlock::disabledColor)
            .Field("colorMultiplier", &ColorBlock::colorMultiplier);
        Reflect::Struct<Selectable>("Selectable")
            .Field("interactable", &Selectable::interactable_)
            .Field("transition", &Selectable::transition)
            .Field("colors", &Selectable::colors)
            .Field("targetGraphic", &Selectable::targetGraphic);
        return true;
    }
};

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    // A press must not outlive the switch-off, or the control would show as pressed when switched
    // on again.
    if (!value) pointerDown_ = false;
    ApplyTransition();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroupState::For(node()).interactable;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    // Selecting comes first; the tint applied below then has the last word and shows the press.
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(node());
    pointerDown_ = true;
    ApplyTransition();
}

// Not gated by IsInteractable: a canvas group may have blocked the control since the press, and
// the flag must still clear.
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyTransition();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    pointerDown_ = false;
    // White leaves the graphic's own colour unchanged when the two are multiplied for drawing.
    if (Graphic* g = targetGraphic.Get()) g->tintColor = Color::White();
}

void Selectable::ApplyTransition() {
    Graphic* g = targetGraphic.Get();
    if (!g || transition != Transition::ColorTint) return;
    Color tint = colors.normalColor;
    // The first match wins. A pressed control is normally the selected one too, so the press has
    // to be tested before the selection.
    if (!IsInteractable())
        tint = colors.disabledColor;
    else if (pointerDown_)
        tint = colors.pressedColor;
    else if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == node())
        tint = colors.selectedColor;
    g->tintColor = tint * colors.colorMultiplier;
}

void RegisterSelectableTypes() {
    SelectableFields::Register();
}

}  // namespace Engine
