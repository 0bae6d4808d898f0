/*
 * Drives the level progress bar from two events. A scene Init resets the fill and works out the
 * end numbers and the best-try marker, from the active challenge or else from the level manager;
 * each progress event then animates the fill. Start must find the child parts first, as both paths
 * go through the references it stores.
 */
#include "framework/common_ui/progress_bar.h"

#include <string>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/progression/challenges_manager.h"
#include "framework/progression/level_manager.h"

namespace {

// Null stands for a missing child as well as for a child without a T, so callers need one check
// only. The parent itself must not be null.
template <class T>
T* ComponentAt(const Engine::Node* parent, const char* path) {
    Engine::Node* n = parent->Find(path);
    return n ? n->GetComponent<T>() : nullptr;
}

}  // namespace

void ProgressBar::Start() {
    fill = ComponentAt<Engine::Image>(node(), "Fill");
    if (fill) fill->fillAmount = 0;
    highscoreMarker = node()->Find("HighscoreMarker");
    highscoreGroup = ComponentAt<Engine::CanvasGroup>(node(), "HighscoreMarker");
    highscorePercentage = ComponentAt<Engine::Text>(node(), "HighscoreMarker/Rectangle/Text");
    // A missing part does not stop the setup: each later use checks its own reference, so the
    // remaining parts still work.
    if (!fill || !highscoreMarker || !highscoreGroup || !highscorePercentage)
        Engine::Log::Warning(
            "ProgressBar: \"Fill\" or the parts of \"HighscoreMarker\" are missing below {}",
            node()->name());
    EventManager::AddListener<Events::Core::Init>(this, [this] { Refresh(); });
    EventManager::AddListener<Events::Progression::LevelProgressChanged>(
        this, [this](const Events::Progression::LevelProgressChanged& e) {
            OnLevelProgressChanged(e.progress);
        });
    Refresh();
}

void ProgressBar::Refresh() {
    if (fill) fill->fillAmount = 0;
    ChallengesManager* challenges = ChallengesManager::instance.Get();
    if (challenges && challenges->IsAnyChallengeActive()) {
        const int32_t number = challenges->GetActiveChallengeNumber();
        SetText("CurrentLevel", number);
        SetText("NextLevel", number + 1);
        // A challenge shows no best try. Marker position and percentage text keep their old
        // values, unseen at alpha 0.
        highscore = 0;
        if (highscoreGroup) highscoreGroup->alpha = 0;
        return;
    }
    LevelManager* levels = LevelManager::instance.Get();
    const int32_t best = levels ? levels->GetCurrentLevelMaxProgressPercent() : 0;
    const bool marked = best >= MIN_HIGHSCORE_PERCENT;
    // A best of 9 gives highscore 0 and a hidden marker; a best of 10 is kept and shown.
    highscore = marked ? best : 0;
    if (highscoreGroup) highscoreGroup->alpha = marked ? 1.0f : 0.0f;
    if (highscoreMarker && fill) {
        auto* markerRect = highscoreMarker->GetComponent<Engine::RectTransform>();
        auto* fillRect = fill->node()->GetComponent<Engine::RectTransform>();
        if (markerRect && fillRect) {
            const float width = fillRect->rect().width;
            // Offset from the middle of the fill: at width 400, a best of 75 gives 300 - 200 =
            // 100, and a best of 0 gives the left edge, -200.
            const float x = static_cast<float>(best) / 100.0f * width - width / 2;
            Engine::Tweens::To(
                [markerRect] { return markerRect->anchoredPosition().x; },
                [markerRect](float v) {
                    // Only x is animated; y is read back at each step and so stays as it is.
                    markerRect->SetAnchoredPosition({v, markerRect->anchoredPosition().y});
                },
                x, MARKER_MOVE_DURATION)
                .SetTarget(markerRect)
                .SetRealTime();
        }
    }
    if (highscorePercentage) highscorePercentage->text = std::to_string(highscore) + "%";
    const int32_t level = levels ? levels->GetCommonLevelNumber() : 1;
    SetText("CurrentLevel", level);
    SetText("NextLevel", level + 1);
}

void ProgressBar::OnLevelProgressChanged(float progress) {
    // Ends the running animation first, or two of them would write the same fill amount. The new
    // one starts from wherever the fill stands now.
    fillTweener.Kill();
    if (!fill) return;
    fillTweener =
        Engine::Tweens::ToField<&Engine::Image::fillAmount>(fill.Get(), progress, FILL_DURATION)
            .SetRealTime();
}

void ProgressBar::SetText(const char* child, int32_t value) {
    if (auto* t = ComponentAt<Engine::Text>(node(), child)) t->text = std::to_string(value);
}

void RegisterProgressBarTypes() {
    Engine::Reflect::Component<ProgressBar>("ProgressBar").Base<UiElement>();
}
