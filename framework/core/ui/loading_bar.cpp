/*
 * Each update blends the two managers' progress into one target, steps the fill towards it, resets
 * the node's rotation and raises the group's alpha. A manager that does not exist yet counts as
 * zero progress.
 */
#include "framework/core/ui/loading_bar.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "framework/core/time/game_time.h"

using namespace Engine;

void LoadingBar::Start() {
    canvasGroup = node()->GetComponent<CanvasGroup>();
    if (canvasGroup) canvasGroup->alpha = 0;
}

void LoadingBar::Advance(float target) {
    Image* image = fill.Get();
    if (!image || image->fillAmount == target) return;
    if (target != targetProgress) {
        targetProgress = target;
        // The step is set once per target, not once per frame: from 0 to 0.8 it is 0.4, so the
        // fill reads 0.4, then 0.8, and rests there.
        progressChangeStep = (target - image->fillAmount) / 2;
    }
    if (image->fillAmount <= target) {
        image->fillAmount = std::min(1.0f, image->fillAmount + progressChangeStep);
    } else {
        // The fill is past the target, through rounding or because the target fell, so it snaps to
        // it.
        image->fillAmount = target;
    }
}

void LoadingBar::Update() {
    const ResourceManager* queue = ResourceManager::instance.Get();
    const SceneTransitionManager* transitions = SceneTransitionManager::instance.Get();
    Advance(Target(queue ? queue->GetLoadingProgress() : 0,
                   transitions ? transitions->GetSceneLoadProgress() : 0));
    // The bar does not spin.
    node()->SetLocalEulerAngles(angles);
    // The fade skips one update, since a first delta of 0.4 s or more would complete it at once.
    if (firstUpdate) {
        firstUpdate = false;
        return;
    }
    if (canvasGroup)
        canvasGroup->alpha =
            std::min(1.0f, canvasGroup->alpha + FADE_IN_SPEED * GameTime::UnscaledDeltaTime());
}

void RegisterLoadingBarTypes() {
    Reflect::Component<LoadingBar>("LoadingBar")
        .Base<UiElement>()
        .Field("fill", &LoadingBar::fill)
        .Field("angles", &LoadingBar::angles);
}
