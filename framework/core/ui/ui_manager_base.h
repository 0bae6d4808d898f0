#pragma once
// Owns one UI canvas (the child node "Canvas"): shows and hides its screens by type or by node
// name, runs their show and hide hooks, and keeps the stack of screens shown through it. The
// game derives its own manager; framework code reaches that one through `main` and Invoke.
//
//   class UiManager : public UiManagerBase {
//   protected:
//       void Init() override {
//           RegisterMethod("ShowSettingsMenu", [this] { ShowSettingsMenu(); });
//           RegisterMethod<std::string>("ShowMessage", [this](const std::string& t) {
//           ShowMessage(t); });
//       }
//   };
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/ui/ui.h"
#include "framework/core/ui/ui_element.h"
#include "framework/core/ui/ui_method_table.h"
#include "framework/core/utils/type_name.h"

namespace Engine {
class Camera;
}

class UiManagerBase : public Engine::Component {
  public:
    // The root-level manager that ran first; never cleared.
    static inline Singleton::Instance<UiManagerBase> main;
    // The connectivity check the last step of CanStartGame defers to; none lets every tap
    // through. The world's own, like the slots.
    static std::function<bool()>& ConnectivityGate();

    Engine::Ref<Engine::Canvas> canvas;
    // Shown through this manager and not hidden since, oldest first, no duplicates.
    std::vector<Engine::Ref<UiElement>> stack;
    int32_t defaultPixelDragThreshold = 0;  // the event system's as first found
    bool safeAreaElementsAdjusted = false;

    void Awake() override;

    template <class T>
    T* Show(bool fade = false, bool animated = true, float fadeSpeed = 1,
            const std::any& data = {}) {
        return static_cast<T*>(ShowElement(Require<T>(), fade, animated, fadeSpeed, data));
    }
    template <class T>
    T* Hide(bool fade = false, bool animated = true, float fadeSpeed = 1,
            const std::any& data = {}) {
        return static_cast<T*>(HideElement(Require<T>(), fade, animated, fadeSpeed, data));
    }
    // By node name or "A/B" path below the canvas, inactive nodes included.
    UiElement* Show(std::string_view objectName, bool fade = false, bool animated = true,
                    float fadeSpeed = 1, const std::any& data = {});
    UiElement* Hide(std::string_view objectName, bool fade = false, bool animated = true,
                    float fadeSpeed = 1, const std::any& data = {});

    Engine::Camera* GetUiCamera() const;

    // Calls a method the concrete manager registered under that name.
    void Invoke(std::string_view methodName) { Invoke(methodName, {}); }
    void Invoke(std::string_view methodName, const UiArguments& parameters);

    // Whether a tap on the screen may start the race: not when it lands on the UI.
    static bool CanStartGame();

  protected:
    // First component of type T at or below the canvas, depth first, inactive ones included.
    // Remembered once found, while it lives under the canvas: a search walks every screen.
    template <class T>
    T* Get() const {
        if (!canvas) return nullptr;
        if (Engine::Component* known = Known(typeid(T))) return static_cast<T*>(known);
        T* found = canvas->node()->GetComponentInChildren<T>(true);
        if (found) Remember(typeid(T), found);
        return found;
    }
    template <class T>
    bool IsActive() const {
        const T* element = Get<T>();
        return element && Ui::IsActive(element->node());
    }
    template <class T>
    static bool IsElementOfType(const UiElement* element) {
        return dynamic_cast<const T*>(element) != nullptr;
    }
    // The derived manager's one-time set-up, after the manager joined the event bus.
    virtual void Init() {}

    template <class... Args, class F>
    void RegisterMethod(std::string name, F method) {
        methods_.Add<Args...>(std::move(name), std::move(method));
    }

  private:
    template <class T>
    T* Require() const {
        T* element = Get<T>();
        if (!element) LogNotFound(Utils::TypeName(typeid(T)));
        return element;
    }
    Engine::Component* Known(const std::type_info& type) const;
    void Remember(const std::type_info& type, Engine::Component* found) const;
    UiElement* Find(std::string_view objectName) const;
    UiElement* ShowElement(UiElement* element, bool fade, bool animated, float fadeSpeed,
                           const std::any& data);
    UiElement* HideElement(UiElement* element, bool fade, bool animated, float fadeSpeed,
                           const std::any& data);
    static void LogNotFound(std::string_view name);
    void OnInit();
    void OnEnd();
    void ScaleDragThreshold();

    UiMethodTable methods_;
    struct Found {
        const std::type_info* type;
        Engine::Ref<Engine::Component> component;
    };
    mutable std::vector<Found> found_;
};
