/*
 * Keeps a list of callbacks and, beside it, the texts that show their results. The first AddLog
 * with a callback finds the template text and starts Refresh, which from then on writes new
 * results at each end of frame. NewLine hands out the template or a copy of it, and PlaceLines
 * derives positions from list order, so it runs after each addition or removal. The same index
 * must mean the same line in both lists.
 */
#include "framework/core/debug/dynamic_log_manager.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/assets/reflection.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/console/debug_console.h"
#include "framework/core/debug/d_debug.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/ui/safe_area_ui_element.h"

namespace DInternal {

void DynamicLogManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void DynamicLogManager::Start() {
    DebugConsole::AddCommand("logframes", "Shows the frame count on screen, live",
                             std::function<void()>([] {
                                 Utils::DDebug::AddDynamicLog([] {
                                     return "frame " + std::to_string(Engine::Time::frameCount());
                                 });
                             }),
                             "debug");
}

// Searches once, on the first call. Later calls only report whether the template still exists, so
// a failed search is neither repeated nor logged again, and a second Refresh is never started.
bool DynamicLogManager::Prepare() {
    if (prepared_) return textTemplate.Get() != nullptr;
    prepared_ = true;
    logsParent = node()->Find("DynamicLogCanvas/Logs");
    Engine::Node* first =
        logsParent && logsParent->childCount() > 0 ? logsParent->GetChild(0) : nullptr;
    textTemplate = first ? first->GetComponent<Engine::Text>() : nullptr;
    if (!textTemplate) {
        Engine::Log::Error("DynamicLogManager: no text under \"DynamicLogCanvas/Logs\"");
        return false;
    }
    if (auto* safeArea = logsParent->GetComponent<SafeAreaUiElement>()) safeArea->Adjust();
    logsParent->SetActive(true);
    if (auto* rect = textTemplate->GetComponent<Engine::RectTransform>())
        firstLinePosition_ = rect->anchoredPosition();
    // Unused until the first line takes it.
    textTemplate->node()->SetActive(false);
    StartRoutine(Refresh());
    return true;
}

Engine::Text* DynamicLogManager::NewLine() {
    Engine::Text* first = textTemplate.Get();
    // The template is never destroyed: a removed first line only hides it for the next one.
    const bool inUse = std::ranges::any_of(texts, [&](const auto& t) { return t.Get() == first; });
    // The template can return as a later line: with it at index 0 and a copy at 1, removing 0 and
    // adding a line puts the template at index 1, below the copy.
    if (!inUse) {
        first->node()->SetActive(true);
        return first;
    }
    Engine::Node* copy = Engine::Instantiate(first->node(), logsParent.Get());
    return copy ? copy->GetComponent<Engine::Text>() : nullptr;
}

void DynamicLogManager::PlaceLines() {
    for (size_t i = 0; i < texts.size(); ++i) {
        auto* rect = texts[i] ? texts[i]->GetComponent<Engine::RectTransform>() : nullptr;
        if (!rect) continue;
        const float step = rect->sizeDelta().y;
        // Each line uses its own height as the step, so even spacing needs equal heights. From a
        // first y of -10 with height 30, index 2 lands at -10 - 60 = -70.
        rect->SetAnchoredPosition(firstLinePosition_ - Engine::Vector2(0, step * float(i)));
    }
}

int DynamicLogManager::AddLog(Log log, const Engine::Color& color) {
    if (!log || !Prepare()) return -1;
    Engine::Text* text = NewLine();
    if (!text) return -1;
    // Called once here so the line has text before the next Refresh, and before the callback is
    // moved into the list.
    text->text = log();
    text->color = color;
    logs.push_back(std::move(log));
    texts.push_back(text);
    PlaceLines();
    return static_cast<int>(logs.size()) - 1;
}

void DynamicLogManager::RemoveLog(int index) {
    if (index < 0 || index >= static_cast<int>(logs.size())) return;
    const auto at = static_cast<size_t>(index);
    // The text may already be destroyed; its entry is still erased from both lists below, which
    // keeps them parallel.
    if (Engine::Text* text = texts[at].Get()) {
        if (text == textTemplate.Get())
            text->node()->SetActive(false);
        else
            Engine::Destroy(text->node());
    }
    logs.erase(logs.begin() + index);
    texts.erase(texts.begin() + index);
    PlaceLines();
}

void DynamicLogManager::SetColor(int index, const Engine::Color& color) {
    if (index < 0 || index >= static_cast<int>(texts.size())) return;
    if (Engine::Text* text = texts[static_cast<size_t>(index)].Get()) text->color = color;
}

Engine::Routine DynamicLogManager::Refresh() {
    for (;;) {
        co_await Engine::EndOfFrame();
        // The size is read again at each step, and a line whose text is gone is skipped without
        // calling its callback.
        for (size_t i = 0; i < logs.size(); ++i)
            if (Engine::Text* text = texts[i].Get()) text->text = logs[i]();
    }
}

}  // namespace DInternal

void RegisterDynamicLogManagerTypes() {
    Engine::Reflect::Component<DInternal::DynamicLogManager>("DynamicLogManager");
}
