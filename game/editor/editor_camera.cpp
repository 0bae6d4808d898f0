/*
 * Ties the camera on this node to the editor phase through two events, subscribed to once.
 */
#include "game/editor/editor_camera.h"

#include "engine/assets/reflection.h"
#include "engine/render/render.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"

using namespace Engine;

void EditorCamera::OnEnable() {
    if (registered_) return;
    registered_ = true;
    EventManager::AddListener<Events::Core::Init>(this, [this] { SetCameraOn(true); });
    EventManager::AddListener<Events::Game::FinishEditing>(this, [this] { SetCameraOn(false); });
}

void EditorCamera::SetCameraOn(bool on) {
    // Only the Camera component is switched, not the node; without a camera nothing happens.
    if (auto* camera = GetComponent<Camera>()) camera->SetEnabled(on);
}

void RegisterEditorCameraTypes() {
    Reflect::Component<EditorCamera>("EditorCamera");
}
