/*
 * Shows a cursor image that follows the pointer, fading with a shortcut and scaling with the mouse
 * button. Start finds the canvas parts and registers the shortcut that runs Toggle; Update then
 * does the tracking and starts the press and release tweens. Both tweens are kept as members so
 * that a new one can stop the one before it.
 */
#include "framework/core/debug/recording_cursor.h"

#include "engine/assets/reflection.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/screen.h"
#include "framework/core/console/debug_shortcuts.h"

void RecordingCursor::Start() {
    Engine::Node* canvasNode = node()->Find("RecordingCursorCanvas");
    canvas = canvasNode ? canvasNode->GetComponent<Engine::Canvas>() : nullptr;
    Engine::Node* elements = canvasNode ? canvasNode->Find("Elements") : nullptr;
    canvasGroup = elements ? elements->GetComponent<Engine::CanvasGroup>() : nullptr;
    Engine::Node* cursor = elements ? elements->Find("Cursor") : nullptr;
    cursorRect = cursor ? cursor->GetComponent<Engine::RectTransform>() : nullptr;
    // Returning here also leaves the shortcut unregistered, so Toggle is not reached without a
    // canvas group having been found.
    if (!canvas || !canvasGroup || !cursorRect) {
        Engine::Log::Error("RecordingCursor: no \"RecordingCursorCanvas/Elements/Cursor\"");
        return;
    }
    canvasGroup->alpha = 0;
    canvasGroup->blocksRaycasts = false;
    // The shortcut lists outlive scenes: the action holds the cursor weakly.
    DInternal::DebugShortcuts::Add(Engine::KeyCode::M, "Show cursor",
                                   [self = Engine::Ref<RecordingCursor>(this)] {
                                       if (self) self->Toggle();
                                   });
}

void RecordingCursor::Toggle() {
    showing = !showing;
    // Stops a fade still in progress, so that two tweens do not write alpha in opposite
    // directions.
    fadeTween.Kill();
    fadeTween = Engine::Tweens::ToField<&Engine::CanvasGroup::alpha>(
                    canvasGroup.Get(), showing ? 1.0f : 0.0f, FADE_DURATION)
                    .SetEase(Engine::Ease::Linear)
                    .SetRealTime();
}

void RecordingCursor::ScaleTo(float scale) {
    scaleTween.Kill();
    scaleTween =
        Engine::Tweens::Scale(cursorRect->node(), scale, PRESSED_SCALE_DURATION).SetRealTime();
}

void RecordingCursor::Update() {
    if (!canvasGroup || !cursorRect || !canvas) return;
    // Testing alpha as well keeps the cursor following the pointer until a fade-out has finished.
    if (!showing && canvasGroup->alpha <= 0) return;
    if (Engine::Input::GetMouseButtonDown(0)) {
        mouseDown = true;
        ScaleTo(PRESSED_SCALE);
    } else if (mouseDown && Engine::Input::GetMouseButtonUp(0)) {
        mouseDown = false;
        ScaleTo(1);
    }
    const Engine::Vector2 screen(static_cast<float>(Engine::Screen::width()),
                                 static_cast<float>(Engine::Screen::height()));
    // Guards the division by the screen size below.
    if (screen.x <= 0 || screen.y <= 0) return;
    const Engine::Vector2 pointer = Engine::Input::mousePosition();
    // Converts pixels to canvas units measured from the centre: on a screen 1000 wide with a
    // canvas 500 wide, x = 750 gives (750 - 500) / 1000 * 500 = 125.
    cursorRect->SetAnchoredPosition((pointer - screen * 0.5f) / screen * canvas->size());
}

void RegisterRecordingCursorTypes() {
    Engine::Reflect::Component<RecordingCursor>("RecordingCursor");
}
