/*
 * Turns clicks on a part button into a toggle: the tick, the parts box and a SelectVehicle event
 * all follow selected_. SetSelected changes only the state and the tick, so a ResetSelections
 * event can clear the button without starting another model swap.
 */
#include "game/editor/selection_button.h"

#include "engine/assets/reflection.h"
#include "engine/tween/tween.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "game/editor/full_box.h"
#include "game/editor/tick.h"

using namespace Engine;

namespace {

// The parts boxes live in the garage, another tree of the scene: "<letter>Box" by name.
FullBox* FindBox(const Node& button) {
    // The button's first letter names the box: a node called "Horn" looks for "HBox".
    if (button.name().empty()) return nullptr;
    Node* box = World::Current().FindNode(button.name().substr(0, 1) + "Box");
    return box ? box->GetComponent<FullBox>() : nullptr;
}
constexpr float kPressScale = 0.85f;
constexpr float kPressTime = 0.1f;
}  // namespace

void SelectionButton::Awake() {
    // The tick sits on the fourth child of the first child, so the count must exceed 3 before
    // index 3 is read.
    if (node()->childCount() > 0 && node()->GetChild(0)->childCount() > 3)
        tick = node()->GetChild(0)->GetChild(3)->GetComponent<Tick>();
    if (auto* button = GetComponent<Button>())
        button->onClick.AddListener([this] { OnClick(); }, this);
}

void SelectionButton::OnEnable() {
    if (registered_) return;
    registered_ = true;
    // A box already set through the fullBox field is kept; the search by name is only the
    // fallback.
    if (!fullBox) fullBox = FindBox(*node());
    EventManager::AddListener<Events::Game::ResetSelections>(this, [this] { OnResetSelections(); });
}

void SelectionButton::SetSelected(bool value) {
    selected_ = value;
    if (Tick* t = tick.Get()) value ? t->Appear() : t->Disappear();
}

void SelectionButton::OnClick() {
    // The flip comes first because the box and the event below both read the new state.
    SetSelected(!selected_);
    if (FullBox* box = fullBox.Get()) selected_ ? box->MoveContents() : box->ResetContentsTween();
    const std::string letter = node()->name().empty() ? std::string() : node()->name().substr(0, 1);
    EventManager::Call(Events::Game::SelectVehicle(letter, selected_));
}

void SelectionButton::OnPointerDown(PointerEventData&) {
    Tweens::Scale(node(), kPressScale, kPressTime);
}

void SelectionButton::OnPointerUp(PointerEventData&) {
    Tweens::Scale(node(), 1.0f, kPressTime);
}

void SelectionButton::OnResetSelections() {
    SetSelected(false);
}

void RegisterSelectionButtonTypes() {
    Reflect::Component<SelectionButton>("SelectionButton")
        .Field("fullBox", &SelectionButton::fullBox);
}
