#pragma once
// Pop-in, pop-out, press feedback and attention loops of a UI node, as tweens of its local
// scale and rotation on real time. `sequence` always holds the latest animation: a new one
// replaces the old, never queues behind it.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/event_handlers.h"

class AnimatedUiElement : public Engine::Component {
  public:
    enum class Importance : int32_t { NORMAL = 0, HIGH = 1, SUPER = 2 };
    enum class SequenceType : int32_t {
        APPEAR = 0,
        DISAPPEAR = 1,
        TOGGLE = 2,
        HIGH = 3,
        SUPER = 4
    };

    // Sits beside a clickable element and turns presses into its hold and release feedback.
    class ClickHandler : public Engine::Component,
                         public Engine::IPointerDownHandler,
                         public Engine::IPointerUpHandler {
      public:
        Engine::Ref<AnimatedUiElement> owner;  // the element on the same node, found on first use
        void OnPointerDown(Engine::PointerEventData& eventData) override;
        void OnPointerUp(Engine::PointerEventData& eventData) override;

      private:
        AnimatedUiElement* Owner();
    };

    Importance importance = Importance::NORMAL;
    bool clickable = false;
    // False: appear, disappear and set-invisible requests are ignored unless forced.
    bool doAppear = true;
    Engine::Sequence sequence;
    Engine::Tween holdTweener;
    Engine::Vector3 initialScale{0, 0, 0};
    SequenceType currentSequenceType = SequenceType::APPEAR;

    void Appear(bool force = false);
    void Disappear(bool force = false);
    void SetInvisible(bool force = false);
    void SetImportance(Importance value);
    void OnToggle();
    // Stops everything and rests at scale 1, rotation 0.
    void KillAnimation();
    void OnHold();
    void OnRelease();
    // Starts the loop of the current importance (nothing loops for NORMAL).
    void PlayImportanceAnimation();

    void OnEnable() override;
    void OnDisable() override;

  private:
    void StopAll();
    Engine::Sequence NewSequence();
    Engine::Tween NewHoldTween(float scale);
};
