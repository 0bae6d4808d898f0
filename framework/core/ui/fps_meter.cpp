/*
 * Counts frames against unscaled time in an endless routine and shows the rounded rate from a
 * table of ready strings; a second component fits its node to the safe area once, at start. The
 * table and the label must be set before the routine begins, as it reads both.
 */
#include "framework/core/ui/fps_meter.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/time/game_time.h"

using namespace Engine;

int32_t FpsMeter::Shown(int32_t frames, float seconds) {
    if (frames <= 0 || seconds <= 0) return 0;
    // Adding 0.5 before the cast rounds to nearest: 29 frames in 0.51 s are 56.9 and show as 57.
    // The clamp keeps the result a valid index into the cached texts, so 200 shows as 120.
    const auto rate = static_cast<int32_t>(static_cast<float>(frames) / seconds + 0.5f);
    return std::clamp(rate, 0, MAX_CACHED_NUMBER);
}

void FpsMeter::Start() {
    for (int32_t i = 0; i <= MAX_CACHED_NUMBER; ++i)
        cachedNumberStrings[static_cast<size_t>(i)] = std::to_string(i);
    text = node()->GetComponent<Text>();
    StartRoutine(Count());
}

Routine FpsMeter::Count() {
    int32_t frames = 0;
    float seconds = 0;
    for (;;) {
        co_await NextFrame();
        ++frames;
        seconds += GameTime::UnscaledDeltaTime();
        // The window closes on the first frame at or past the interval, so the rate is taken over
        // the time really elapsed.
        if (seconds < UPDATE_INTERVAL) continue;
        // Assigning a cached text copies into the label's own buffer, which keeps its room.
        if (text) text->text = cachedNumberStrings[static_cast<size_t>(Shown(frames, seconds))];
        frames = 0;
        seconds = 0;
    }
}

void SafeAreaIndicator::Start() {
    auto* rect = node()->GetComponent<RectTransform>();
    if (!rect) return;
    const auto* scaler = node()->GetComponentInParent<CanvasScaler>();
    // Screen pixels to canvas units: a reference height of 1280 on a 2560-pixel screen gives 0.5.
    const float scale = scaler && Screen::height() > 0
                            ? scaler->referenceResolution.y / static_cast<float>(Screen::height())
                            : 1.0f;
    const Rect area = Screen::safeArea();
    rect->SetAnchoredPosition({area.x * scale, area.y * scale});
    rect->SetSizeDelta({area.width * scale, area.height * scale});
}

void RegisterFpsMeterTypes() {
    Reflect::Component<FpsMeter>("FpsMeter").Base<UiElement>();
    Reflect::Component<SafeAreaIndicator>("SafeAreaIndicator");
}
