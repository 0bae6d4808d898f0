#include "framework/common_ui/start_overlay.h"

#include "engine/assets/reflection.h"
#include "engine/ui/button.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/progression_events.h"

void StartOverlay::Start() {
    // The area is a button of its own, so a tap on it is a tap on the UI like any other.
    auto* button = node()->GetComponent<Engine::Button>();
    if (!button) button = node()->AddComponent<Engine::Button>();
    button->onClick.AddListener([this] { OnClick(); }, this);
}

void StartOverlay::OnClick() {
    EventManager::Call<Events::Progression::Start>();
}

void RegisterStartOverlayTypes() {
    Engine::Reflect::Component<StartOverlay>("StartOverlay");
}
