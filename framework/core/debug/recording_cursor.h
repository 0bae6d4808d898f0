#pragma once
// A fake finger for screen recordings: the M key fades it in or out, it follows the pointer
// and shrinks while the primary button is held. It lives in "RecordingCursorCanvas" below the
// component: the canvas group "Elements" with the image "Cursor".
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

class RecordingCursor final : public Engine::Component {
  public:
    static constexpr float FADE_DURATION = 0.15f;
    static constexpr float PRESSED_SCALE = 0.8f;
    static constexpr float PRESSED_SCALE_DURATION = 0.15f;

    bool showing = false;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::RectTransform> cursorRect;
    bool mouseDown = false;
    Engine::Tween scaleTween;
    Engine::Tween fadeTween;
    Engine::Ref<Engine::Canvas> canvas;

    void Start() override;
    void Update() override;

  private:
    void Toggle();
    void ScaleTo(float scale);
};
