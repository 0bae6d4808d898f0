/*
 * Animates the scale and rotation of a UI node: appearing, disappearing, attention loops, toggling
 * and the press feedback. One sequence handle holds the current animation and a second handle the
 * press tween, so a new animation has to kill the old one before both drive the same scale. The
 * recorded sequence type tells a press whether to pause a loop or end a one-off animation. Pointer
 * events arrive through a handler component that is added to clickable elements when they are
 * enabled.
 */
#include "framework/core/ui/animated_ui_element.h"

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "framework/core/sound/audio_manager.h"
#include "framework/core/ui/ui.h"

namespace {

using Engine::Ease;
using Engine::Tweens::Scale;

// Depth stays at 1, as only width and height are animated away.
const Engine::Vector3 kHidden{0, 0, 1};
const Engine::Vector3 kFull{1, 1, 1};
const Engine::Quaternion kNoRotation{1, 0, 0, 0};

constexpr float HIGH_WAIT = 1.0f;
constexpr float HIGH_SCALE = 1.1f;
constexpr float SUPER_WAIT = 0.35f;
constexpr float SUPER_TURN = 0.14f;
constexpr float SUPER_SCALE = 1.075f;
constexpr float PULSE_HALF = 0.175f;
constexpr float HOLD_SCALE = 0.9f;
constexpr float HOLD_DURATION = 0.1f;

}  // namespace

void AnimatedUiElement::Appear(bool force) {
    // An element that opts out is left untouched, running animation included, unless the caller
    // forces it.
    if (!doAppear && !force) return;
    StopAll();
    node()->SetLocalScale(kHidden);
    node()->SetLocalRotation(kNoRotation);
    sequence = NewSequence();
    const Engine::AnimationCurve& elastic = Ui::GetElasticEase();  // one configuration lookup
    // Height takes 0.6 s and width 0.66 s, so the two springs drift slightly apart instead of
    // scaling as one.
    sequence.Append(Engine::Tweens::ScaleY(node(), 1, 0.6f).SetEase(elastic))
        .Join(Engine::Tweens::ScaleX(node(), 1, 0.66f).SetEase(elastic));
    // Halfway through the 0.66 s the attention loop takes over: it kills this sequence and sets
    // the node to full size.
    if (importance != Importance::NORMAL)
        sequence.InsertCallback(0.33f, [this] { PlayImportanceAnimation(); });
    currentSequenceType = SequenceType::APPEAR;
}

// Leaves the node active at scale 0; hiding or removing it is up to the caller.
void AnimatedUiElement::Disappear(bool force) {
    if (!doAppear && !force) return;
    StopAll();
    sequence = NewSequence();
    sequence.Append(Scale(node(), 0.0f, 0.16f).SetEase(Ease::InBack));
    currentSequenceType = SequenceType::DISAPPEAR;
}

void AnimatedUiElement::SetInvisible(bool force) {
    if (!doAppear && !force) return;
    StopAll();
    node()->SetLocalScale(kHidden);
}

void AnimatedUiElement::KillAnimation() {
    StopAll();
    node()->SetLocalScale(kFull);
    node()->SetLocalRotation(kNoRotation);
}

void AnimatedUiElement::SetImportance(Importance value) {
    // Setting the same value again must not restart a running loop, or frequent calls would keep
    // it in its opening pause. A new value replaces whatever sequence is running.
    if (value == importance && sequence.IsActive()) return;
    importance = value;
    PlayImportanceAnimation();
}

void AnimatedUiElement::PlayImportanceAnimation() {
    sequence.Kill();
    // An inactive node keeps its importance but gets no loop, and OnEnable does not start one
    // either.
    if (!Ui::IsActive(node())) return;
    // The killed sequence may have stopped in mid-swing, and the wiggle's turns are relative, so
    // they need a clean starting pose.
    node()->SetLocalScale(kFull);
    node()->SetLocalRotation(kNoRotation);
    sequence = NewSequence();
    switch (importance) {
        case Importance::NORMAL:
            return;
        case Importance::HIGH:
            // A pulse every 1.35 s.
            sequence.AppendInterval(HIGH_WAIT)
                .Append(Scale(node(), HIGH_SCALE, PULSE_HALF).SetEase(Ease::InOutQuad))
                .Append(Scale(node(), 1.0f, PULSE_HALF).SetEase(Ease::InOutQuad));
            currentSequenceType = SequenceType::HIGH;
            break;
        case Importance::SUPER: {
            // A wiggle every 1.4 s that ends where it began, swelling meanwhile.
            sequence.AppendInterval(SUPER_WAIT);
            // The turns add up to zero (5 - 10 + 10 - 10 + 5), so repeated loops do not leave the
            // node tilted.
            for (float degrees : {5.0f, -10.0f, 10.0f, -10.0f, 5.0f})
                sequence.Append(Engine::Tweens::LocalRotate(node(), {0, 0, degrees}, SUPER_TURN)
                                    .SetRelative()
                                    .SetEase(Ease::OutQuad));
            sequence.AppendInterval(SUPER_WAIT);
            // Measured before the scale tweens and the endless loop are added: 0.35 + 5 x 0.14 +
            // 0.35 = 1.4 s. The node swells from 0.175 to 0.35 s, just before the wiggle, and
            // shrinks from 1.05 to 1.225 s, just after it.
            const float length = sequence.Duration(false);
            sequence
                .Insert(PULSE_HALF, Scale(node(), SUPER_SCALE, PULSE_HALF).SetEase(Ease::OutQuad))
                .Insert(length - SUPER_WAIT,
                        Scale(node(), 1.0f, PULSE_HALF).SetEase(Ease::OutQuad));
            currentSequenceType = SequenceType::SUPER;
            break;
        }
    }
    sequence.SetLoops(-1, Engine::LoopType::Restart);
}

void AnimatedUiElement::OnToggle() {
    sequence.Kill();
    sequence = NewSequence();
    sequence.Append(Scale(node(), 0.9f, 0.075f))
        .Append(Scale(node(), 1.0f, 0.4f).SetEase(Ui::GetElasticEase()));
    // The toggle replaced the attention loop, so the loop is started again once the spring back
    // has finished.
    if (importance != Importance::NORMAL)
        sequence.OnComplete([this] { PlayImportanceAnimation(); });
    currentSequenceType = SequenceType::TOGGLE;
}

void AnimatedUiElement::OnHold() {
    // A screen fading in with input held back gives no feedback.
    if (Engine::Node* parent = node()->parent())
        if (auto* group = parent->GetComponent<Engine::CanvasGroup>();
            group && !group->interactable())
            return;
    // A loop is only paused so that the release can restart it; a one-off animation is ended, as
    // it would fight the press tween over the scale.
    if (currentSequenceType == SequenceType::HIGH || currentSequenceType == SequenceType::SUPER) {
        sequence.Pause();
    } else {
        sequence.Kill();
    }
    holdTweener.Kill();
    holdTweener = NewHoldTween(HOLD_SCALE);
}

void AnimatedUiElement::OnRelease() {
    if (currentSequenceType == SequenceType::HIGH || currentSequenceType == SequenceType::SUPER) {
        // The loop begins again with its pause. The return to full size takes 0.1 s and is over
        // before the loop first changes the scale, at 1 s for HIGH and 0.175 s for SUPER.
        sequence.Restart();
    } else {
        sequence.Kill();
    }
    holdTweener.Kill();
    holdTweener = NewHoldTween(1.0f);
}

void AnimatedUiElement::OnEnable() {
    StopAll();
    if (!clickable) return;
    // Added once: later enables find the handler, which also keeps the recorded scale from being
    // overwritten by one caught in mid-animation.
    if (!GetComponent<ClickHandler>()) {
        node()->AddComponent<ClickHandler>();
        initialScale = node()->localScale();
    }
}

// Stops the tweens but leaves scale and rotation where they were; KillAnimation is the one that
// restores them.
void AnimatedUiElement::OnDisable() {
    StopAll();
}

void AnimatedUiElement::StopAll() {
    holdTweener.Kill();
    sequence.Kill();
    // Let go of them too: a screen showing stops each element several times over, and a handle
    // that names nothing answers without asking the tweens.
    holdTweener = {};
    sequence = {};
}

Engine::Sequence AnimatedUiElement::NewSequence() {
    // Aimed at this component, so its callbacks never outlive it.
    return Engine::Tweens::NewSequence().SetRealTime().SetTarget(this);
}

Engine::Tween AnimatedUiElement::NewHoldTween(float scale) {
    return Scale(node(), scale, HOLD_DURATION).SetEase(Ease::OutQuad).SetRealTime().SetTarget(this);
}

AnimatedUiElement* AnimatedUiElement::ClickHandler::Owner() {
    // Looked up on the first event and kept; the lookup is repeated if the reference is empty.
    if (!owner) owner = GetComponent<AnimatedUiElement>();
    return owner.Get();
}

void AnimatedUiElement::ClickHandler::OnPointerDown(Engine::PointerEventData&) {
    if (AnimatedUiElement* element = Owner()) element->OnHold();
    // The sound does not depend on OnHold, so it plays even when a non-interactable parent group
    // suppresses the press animation.
    if (SfxManager* sfx = AudioManager::Sfx()) sfx->Play("click");
}

void AnimatedUiElement::ClickHandler::OnPointerUp(Engine::PointerEventData&) {
    if (AnimatedUiElement* element = Owner()) element->OnRelease();
}

void RegisterAnimatedUiElementTypes() {
    Engine::Reflect::Enum<AnimatedUiElement::Importance>(
        "Importance", {{"NORMAL", AnimatedUiElement::Importance::NORMAL},
                       {"HIGH", AnimatedUiElement::Importance::HIGH},
                       {"SUPER", AnimatedUiElement::Importance::SUPER}});
    Engine::Reflect::Component<AnimatedUiElement>("AnimatedUiElement")
        .Field("importance", &AnimatedUiElement::importance)
        .Field("clickable", &AnimatedUiElement::clickable)
        .Field("doAppear", &AnimatedUiElement::doAppear);
    Engine::Reflect::Component<AnimatedUiElement::ClickHandler>("ClickHandler");
}
