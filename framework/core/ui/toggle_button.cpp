#include "framework/core/ui/toggle_button.h"

#include "engine/assets/reflection.h"
#include "framework/core/ui/animated_ui_element.h"
#include "framework/core/ui/ui_lookup.h"

using namespace Engine;

namespace {

// Each setter lays the subtree out again from the root down, and a settings menu opening sets
// every switch to the state it already shows: only what changes is set.
void Place(RectTransform* rect, const Vector2& anchor, float x) {
    if (!rect) return;
    if (rect->anchorMin() != anchor) rect->SetAnchorMin(anchor);
    if (rect->anchorMax() != anchor) rect->SetAnchorMax(anchor);
    const Vector2 position{x, rect->anchoredPosition().y};
    if (rect->anchoredPosition() != position) rect->SetAnchoredPosition(position);
}
}  // namespace

void ToggleButton::Start() {
    if (!initialized) Init();
}

void ToggleButton::Init() {
    initialized = true;
    button = node()->GetComponent<Button>();
    onBase = UiLookup::FindNode(node(), "On", "ToggleButton");
    offBase = UiLookup::FindNode(node(), "Off", "ToggleButton");
    toggle = UiLookup::Find<RectTransform>(node(), "Toggle", "ToggleButton");
    text = UiLookup::Find<Text>(node(), "Text", "ToggleButton");
    shown_ = -1;  // parts found anew
    SetState(true);
    if (button) button->onClick.AddListener([this] { Toggle(); }, this);
}

void ToggleButton::SetState(bool value) {
    if (!initialized) Init();
    on = value;
    // Only this sets the switch's parts, and a settings menu opening sets each switch to the
    // state it shows already.
    if (shown_ == static_cast<int>(value)) return;
    shown_ = static_cast<int>(value);
    UiLookup::SetActive(onBase.Get(), on);
    UiLookup::SetActive(offBase.Get(), !on);
    Place(toggle.Get(), on ? Vector2(1, 0.5f) : Vector2(0, 0.5f), on ? KNOB_ON_X : KNOB_OFF_X);
    if (Text* label = text.Get()) {
        Place(label->node()->GetComponent<RectTransform>(),
              on ? Vector2(0, 0.5f) : Vector2(1, 0.5f), on ? LABEL_ON_X : LABEL_OFF_X);
        label->text = on ? "ON" : "OFF";
    }
}

void ToggleButton::Toggle() {
    SetState(!on);
    if (auto* animated = node()->GetComponent<AnimatedUiElement>()) animated->OnToggle();
}

void RegisterToggleButtonTypes() {
    Reflect::Component<ToggleButton>("ToggleButton");
}
