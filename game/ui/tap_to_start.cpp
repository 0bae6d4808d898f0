/*
 * Shows and hides the prompt by scale alone, so Update can go on watching for the tap. Start
 * brings it up; a press, a win, a fail or a level init takes it down, all through SetShown.
 */
#include "game/ui/tap_to_start.h"

#include "engine/assets/reflection.h"
#include "engine/tween/tween.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"

using namespace Engine;

void TapToStart::Awake() {
    SetShown(false);
}

void TapToStart::OnEnable() {
    if (registered_) return;
    registered_ = true;
    using namespace Events;
    EventManager::AddListener<Core::Init>(this, [this] { SetShown(false); });
    EventManager::AddListener<Progression::Start>(this, [this] { SetShown(true); });
    // A race that ends before any tap (a skipped level) takes the prompt with it.
    EventManager::AddListener<Progression::Win>(this, [this] { SetShown(false); });
    EventManager::AddListener<Progression::Fail>(this, [this] { SetShown(false); });
}

void TapToStart::Update() {
    if (shown_ && Input::GetMouseButtonDown(0)) SetShown(false);
}

void TapToStart::SetShown(bool shown) {
    shown_ = shown;
    // The pulse loops without end, so it is killed first or it would go on writing the scale of a
    // hidden prompt.
    Tweens::Kill(node());
    node()->SetLocalScale(Vector3(shown ? 1.0f : 0.0f));
    if (shown)
        Tweens::Scale(node(), PULSE_SCALE, PULSE_DURATION)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetRealTime();
}

void RegisterTapToStartTypes() {
    Reflect::Component<TapToStart>("TapToStart");
}
