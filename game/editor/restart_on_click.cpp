/*
 * Raises the Restart event on each click of the Button on its own node; a node without a Button
 * gets no listener and logs no error.
 */
#include "game/editor/restart_on_click.h"

#include "engine/assets/reflection.h"
#include "engine/ui/button.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/progression_events.h"

void RestartOnClick::Awake() {
    if (auto* button = GetComponent<Engine::Button>())
        button->onClick.AddListener([] { EventManager::Call<Events::Progression::Restart>(); },
                                    this);
}

void RegisterRestartOnClickTypes() {
    Engine::Reflect::Component<RestartOnClick>("RestartOnClick");
}
