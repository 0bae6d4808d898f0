/*
 * Turns a screen path into a simulated press on the node drawn there. TapWhenShown runs the whole
 * course: WaitShown polls IsShown until the node is visible or time runs out, a short pause
 * follows, then TapNode queues the pointer events. A failed tap is logged and its routine ends
 * without telling the caller.
 */
#include "game/autoplay/screen_taps.h"

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "framework/core/ui/ui.h"

using namespace Engine;

namespace AutoplayTaps {

namespace {
constexpr const char* SCREENS = "UiManager/Canvas/";
// Time a person's eyes give a pop-in to settle before tapping.
constexpr double SETTLE_SECONDS = 0.3;
}  // namespace

std::string ScreenPath(const std::string& screenAndButton) {
    return SCREENS + screenAndButton;
}

bool IsShown(const std::string& path) {
    Node* node = World::Current().FindNode(path);
    if (!node || !Ui::IsActive(node)) return false;
    // A fading parent hides its children too: a group at alpha 0.5 anywhere above makes the node
    // count as not shown.
    for (Node* n = node; n; n = n->parent())
        if (auto* group = n->GetComponent<CanvasGroup>(); group && group->alpha < 0.99f)
            return false;
    return true;
}

Routine TapNode(const std::string& path) {
    Node* target = World::Current().FindNode(path);
    auto* rect = target ? target->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        Log::Error("Autoplay: no button {}", path);
        co_return;
    }
    const Rect r = rect->ScreenRect();
    const Vector2 at(r.x + r.width / 2, r.y + r.height / 2);
    World::Current().input().QueuePointerDown(at);
    co_await RealSeconds(0.1);
    World::Current().input().QueuePointerUp(at);
    co_await RealSeconds(0.1);
}

// `path` is held by reference across the wait, so the caller's string must live until the routine
// has finished.
Routine WaitShown(const std::string& path, double maxSeconds, bool& shown) {
    const double since = Time::realtimeSinceStartup();
    co_await Until([&path, since, maxSeconds] {
        return IsShown(path) || Time::realtimeSinceStartup() - since > maxSeconds;
    });
    // Asked again, because the wait also ends on time-out.
    shown = IsShown(path);
}

Routine TapWhenShown(const std::string& path, double maxSeconds) {
    bool shown = false;
    co_await WaitShown(path, maxSeconds, shown);
    if (!shown) {
        Log::Error("Autoplay: {} never showed", path);
        co_return;
    }
    co_await RealSeconds(SETTLE_SECONDS);
    co_await TapNode(path);
}

}  // namespace AutoplayTaps
