#pragma once
// The visual half of showing and hiding: instant, faded and animated, for managed screens and
// for any other canvas group alike. Fades run on real time, so a paused game still fades.
//
// A node that carries its own (nested) canvas is shown and hidden by enabling its canvas, not
// by deactivating the node; IsActive and SetActive follow that rule everywhere.
#include "engine/core/node.h"
#include "engine/tween/animation_curve.h"
#include "engine/ui/canvas_group.h"

class Ui {
  public:
    // A full fade from opacity 0 to 1 (or back) at speed 1.
    static constexpr float ELEMENT_FADE_DURATION = 0.2f;

    static void Show(Engine::CanvasGroup* group, bool fade = false, bool animated = true,
                     float fadeSpeed = 1);
    // An animated hide always fades: the node stays active while its elements pop out.
    static void Hide(Engine::CanvasGroup* group, bool fade = false, bool animated = true,
                     float fadeSpeed = 1);
    static void FadeIn(Engine::CanvasGroup* group, float speed = 1,
                       bool nonInteractableTillFullyActive = false);
    static void FadeOut(Engine::CanvasGroup* group, float speed = 1);
    static void MakeVisible(Engine::CanvasGroup* group);
    static void MakeInvisible(Engine::CanvasGroup* group);

    // Appear or disappear of every active animated element at or below the node.
    static void PlayAppearAnimation(Engine::Node* parent) { PlayAnimations(parent, true); }
    static void PlayDisappearAnimation(Engine::Node* parent) { PlayAnimations(parent, false); }

    // Active in the hierarchy and, under a canvas, the nearest canvas enabled.
    static bool IsActive(const Engine::Node* element);
    static void SetActive(Engine::Node* element, bool active);

    // Whether the pointer is over any UI raycast target.
    static bool IsPointerOverUIObject();

    // The application's elastic curve for pop-ups; the standard out-elastic shape when the
    // configuration gives no curve, so pop-ups never freeze at scale 0.
    static const Engine::AnimationCurve& GetElasticEase();

  private:
    static void PlayAnimations(Engine::Node* parent, bool appear);
};
