#pragma once
// The start-up screen's progress bar: nine tenths the loading queue, one tenth the game scene's
// load, the fill easing half the way to a new target each step. It fades in over 0.4 s.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "framework/core/ui/ui_element.h"

class LoadingBar final : public UiElement {
  public:
    static constexpr float QUEUE_SHARE = 0.9f;
    static constexpr float SCENE_SHARE = 0.1f;
    static constexpr float FADE_IN_SPEED = 2.5f;

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Image> fill;
    Engine::Vector3 angles{0, 0, 0};
    bool firstUpdate = true;
    float targetProgress = 0;
    float progressChangeStep = 0;

    static float Target(float queueProgress, float sceneLoadProgress) {
        return QUEUE_SHARE * queueProgress + SCENE_SHARE * sceneLoadProgress;
    }
    // One frame's move of the fill towards `target`.
    void Advance(float target);

    void Start() override;
    void Update() override;
};
