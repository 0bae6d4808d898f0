#pragma once
// The level's progress bar: this level's number and the next at its ends, a fill that follows
// LevelProgressChanged, and a marker at the best failed try of this level (from 10 % up).
#include <cstdint>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/core/ui/ui_element.h"

class ProgressBar : public UiElement {
  public:
    // A best try below this percentage is not worth a marker.
    static constexpr int32_t MIN_HIGHSCORE_PERCENT = 10;
    static constexpr float FILL_DURATION = 0.3f;
    static constexpr float MARKER_MOVE_DURATION = 0.01f;

    Engine::Ref<Engine::Image> fill;
    Engine::Ref<Engine::Node> highscoreMarker;
    Engine::Ref<Engine::CanvasGroup> highscoreGroup;
    Engine::Ref<Engine::Text> highscorePercentage;
    int32_t highscore = 0;
    Engine::Tween fillTweener;

    void Start() override;

  private:
    void Refresh();
    void OnLevelProgressChanged(float progress);
    void SetText(const char* child, int32_t value);
};
