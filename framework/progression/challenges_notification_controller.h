#pragma once
// The badge that invites players from level 20 on who have never played a challenge; it leaves
// within a frame of the first challenge being started. The start menu asks ShouldShow for the
// badge count of its challenges button.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "framework/core/ui/animated_ui_element.h"

class ChallengesNotificationController final : public Engine::Component {
  public:
    static constexpr int32_t MIN_LEVEL = 20;

    Engine::Ref<AnimatedUiElement> animatedElement;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    bool showing = false;

    static bool ShouldShow();

    void Start() override;
    void Update() override;
};
