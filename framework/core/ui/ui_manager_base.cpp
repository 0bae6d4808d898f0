/*
 * Shows and hides the screens below one canvas: a lookup by name or type ends in ShowElement or
 * HideElement, which switch visibility, call the screen's hook and keep the stack current. The
 * canvas is looked up when the core Init event arrives; the same pass hides the top-level screens
 * and empties the stack. While no canvas is set, a show or hide request logs an error and returns
 * null.
 */
#include "framework/core/ui/ui_manager_base.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/ui/safe_area_ui_element.h"

namespace {

constexpr float REFERENCE_DPI = 160;
}  // namespace

void UiManagerBase::Awake() {
    // A nested manager never competes for main. A second root-level one is logged and leaves main
    // alone, but still listens and initialises below.
    if (!node()->parent()) {
        if (main) {
            Engine::Log::Error("Two UI managers qualify for main");
        } else {
            main = this;
        }
    }
    EventManager::AddListener<Events::Core::Init>(this, [this] { OnInit(); });
    EventManager::AddListener<Events::Core::End>(this, [this] { OnEnd(); });
    Init();
}

UiElement* UiManagerBase::Show(std::string_view objectName, bool fade, bool animated,
                               float fadeSpeed, const std::any& data) {
    return ShowElement(Find(objectName), fade, animated, fadeSpeed, data);
}

UiElement* UiManagerBase::Hide(std::string_view objectName, bool fade, bool animated,
                               float fadeSpeed, const std::any& data) {
    return HideElement(Find(objectName), fade, animated, fadeSpeed, data);
}

// Get checks the canvas before calling this, so it is used here without a null test.
Engine::Component* UiManagerBase::Known(const std::type_info& type) const {
    const auto it = std::find_if(found_.begin(), found_.end(),
                                 [&type](const Found& f) { return *f.type == type; });
    if (it == found_.end()) return nullptr;
    Engine::Component* component = it->component.Get();
    // Gone, or moved out of this canvas: search again.
    if (component && component->node()->IsChildOf(canvas->node())) return component;
    // Dropping the stale entry keeps one per type, because Get remembers the new find right after.
    found_.erase(it);
    return nullptr;
}

void UiManagerBase::Remember(const std::type_info& type, Engine::Component* found) const {
    // Keeping the address is fine: type_info objects live until the program ends.
    found_.push_back({&type, Engine::Ref<Engine::Component>(found)});
}

Engine::Camera* UiManagerBase::GetUiCamera() const {
    if (!canvas || !canvas->worldCamera) return nullptr;
    return canvas->worldCamera->GetComponent<Engine::Camera>();
}

// Only an unknown name is reported here; the method table itself logs wrong arguments and
// exceptions, and counts both as found.
void UiManagerBase::Invoke(std::string_view methodName, const UiArguments& parameters) {
    if (!methods_.Call(methodName, parameters))
        Engine::Log::Error("UI method \"{}\" not found", methodName);
}

bool UiManagerBase::CanStartGame() {
    // One pointer stands for the mouse and the first touch alike, so a finger on a selected
    // control is already a pointer over the UI.
    if (auto* events = Engine::EventSystem::current(); events && events->IsPointerOverGameObject())
        return false;
    const std::function<bool()>& gate = ConnectivityGate();
    return !gate || gate();
}

// Returns a reference, so assigning to the result installs the check that CanStartGame reads.
std::function<bool()>& UiManagerBase::ConnectivityGate() {
    struct Gate {
        std::function<bool()> check;
    };
    return Singleton::WorldState<Gate>().check;
}

UiElement* UiManagerBase::Find(std::string_view objectName) const {
    Engine::Node* found = canvas ? canvas->node()->Find(objectName) : nullptr;
    // A null canvas and a missing node give the same error; a node without a UiElement gets its
    // own below.
    if (!found) {
        LogNotFound(objectName);
        return nullptr;
    }
    auto* element = found->GetComponent<UiElement>();
    if (!element) Engine::Log::Error("UI object \"{}\" is not a UiElement", objectName);
    return element;
}

UiElement* UiManagerBase::ShowElement(UiElement* element, bool fade, bool animated, float fadeSpeed,
                                      const std::any& data) {
    if (!element) return nullptr;
    Ui::Show(element->GetComponent<Engine::CanvasGroup>(), fade, animated, fadeSpeed);
    // Exactly one of the two hooks runs; an empty any counts as no data. Missing required data is
    // logged, yet the plain hook still runs.
    if (data.has_value()) {
        element->OnShow(data);
    } else {
        if (element->OnShowRequiresData())
            Engine::Log::Error("UI element \"{}\" requires data passed to its OnShow",
                               element->node()->name());
        element->OnShow();
    }
    // Showing a screen again reruns its hook but keeps its place: with A, B on the stack, showing
    // A leaves A, B.
    if (std::find(stack.begin(), stack.end(), element) == stack.end()) stack.emplace_back(element);
    return element;
}

UiElement* UiManagerBase::HideElement(UiElement* element, bool fade, bool animated, float fadeSpeed,
                                      const std::any& data) {
    // An element that is already inactive is returned as it is, without a second OnHide.
    if (!element || !Ui::IsActive(element->node())) return element;
    if (data.has_value()) {
        element->OnHide(data);
    } else {
        if (element->OnHideRequiresData())
            Engine::Log::Error("UI element \"{}\" requires data passed to its OnHide",
                               element->node()->name());
        element->OnHide();
    }
    // Must follow the hook, which expects the element to be still visible.
    Ui::Hide(element->GetComponent<Engine::CanvasGroup>(), fade, animated, fadeSpeed);
    std::erase(stack, Engine::Ref<UiElement>(element));
    return element;
}

void UiManagerBase::LogNotFound(std::string_view name) {
    Engine::Log::Error("UI object \"{}\" not found", name);
}

// Runs on every core Init event, so each step has to bear repeating.
void UiManagerBase::OnInit() {
    StopAllRoutines();
    Engine::Node* canvasNode = node()->Find("Canvas");
    canvas = canvasNode ? canvasNode->GetComponent<Engine::Canvas>() : nullptr;
    if (!canvas) {
        LogNotFound("Canvas");
    } else {
        if (auto* scaler = canvasNode->GetComponent<Engine::CanvasScaler>()) {
            scaler->referenceResolution = {576, 1280};
            scaler->matchWidthOrHeight = 1;  // by height alone
        }
        // The flag survives later Init events, so the elements are adjusted once; without a canvas
        // it stays unset and a later pass can still do it.
        if (!safeAreaElementsAdjusted) {
            for (auto* element : canvasNode->GetComponentsInChildren<SafeAreaUiElement>(true))
                element->Adjust();
            safeAreaElementsAdjusted = true;
        }
        // Only the top-level screens; deeper elements are their screens' business.
        for (auto& child : canvasNode->children())
            if (child->GetComponent<UiElement>())
                Ui::MakeInvisible(child->GetComponent<Engine::CanvasGroup>());
    }
    // The screens hidden above get no OnHide call here; they simply leave the stack.
    stack.clear();
    ScaleDragThreshold();
}

// Only runs the hooks: the screens stay visible and on the stack until OnInit resets both. An
// entry whose element has died is skipped.
void UiManagerBase::OnEnd() {
    const auto shown = stack;  // a hook may show or hide others meanwhile
    for (auto& element : shown)
        if (element) element->OnHide();
}

void UiManagerBase::ScaleDragThreshold() {
    auto* events = Engine::EventSystem::current();
    if (!events) return;
    // Always from the first value found, so restarts do not scale it again.
    if (defaultPixelDragThreshold == 0) defaultPixelDragThreshold = events->pixelDragThreshold;
    // In proportion to density, but never below the default: a default of 10 becomes 20 at 320
    // dpi, while 120 dpi gives 7 and the maximum keeps 10. A reported dpi of 0 also keeps the
    // default.
    const auto scaled =
        static_cast<int32_t>(defaultPixelDragThreshold * Engine::Screen::dpi() / REFERENCE_DPI);
    events->pixelDragThreshold = std::max(defaultPixelDragThreshold, scaled);
}

void RegisterUiManagerBaseTypes() {
    Engine::Reflect::Component<UiManagerBase>("UiManagerBase");
}
