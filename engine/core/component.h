#pragma once
// Base of every behaviour attached to a node.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/cached_cast.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace Engine {

class Node;
class Collider;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    Node* node() const { return node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and its node active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Lifecycle hooks, called by the frame loop.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Routines owned by this component; they stop when its node is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // This component's number among the program's concrete types, for CachedCast.
    uint32_t concreteType() const {
        if (concreteType_ == kTypeUnknown)
            concreteType_ = Detail::ConcreteTypeNumber(typeid(*this));
        return concreteType_;
    }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Runs one of this component's hooks for the engine: an exception is logged with the node
    // and hook named, and the frame goes on. Modules calling hooks themselves (physics for
    // OnTriggerEnter) go through this too.
    template <class F>
    void InvokeHook(const char* hook, F&& call) noexcept {
        try {
            call();
        } catch (...) {
            LogHookFailure(hook);
        }
    }

    // Builds a T. One that overrides none of Update, FixedUpdate, LateUpdate and
    // OnApplicationPause (meshes, colliders, images, texts: most of a scene) is left out of the
    // world's per-frame passes, which would only call its empty hooks. One that overrides
    // neither OnEnable nor OnDisable (rectangles, images, texts: most of a menu) is woken and
    // put to sleep by setting its flag, without the calls and checks around a hook.
    template <class T, class... Args>
    static std::unique_ptr<T> Make(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        if constexpr (!HasFrameHooks<T>()) c->inFramePasses_ = false;
        if constexpr (!HasEnableHooks<T>()) c->enableHooks_ = false;
        return c;
    }

    // False for a component Make left out of the per-frame passes.
    bool inFramePasses() const { return inFramePasses_; }

  private:
    // A hook named in T resolves to Component's own unless T or a base between overrides it.
    template <class T>
    static constexpr bool HasFrameHooks() {
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()> ||
               !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()> ||
               !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> ||
               !std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>;
    }
    template <class T>
    static constexpr bool HasEnableHooks() {
        return !std::is_same_v<decltype(&T::OnEnable), void (Component::*)()> ||
               !std::is_same_v<decltype(&T::OnDisable), void (Component::*)()>;
    }

    friend class Node;
    friend class World;
    friend class FrameLoop;
    friend class RoutineScheduler;
    void LogHookFailure(const char* hook) const noexcept;
    // Awoken and started, outside the frame passes, with no enable hook and no routine ever:
    // its node waking or going to sleep calls nothing of it and stops nothing, and the flag
    // it would set is read by no one (the calls it guards would all do nothing).
    bool inert() const {
        return awoken_ && started_ && !inFramePasses_ && !enableHooks_ && !startedRoutine_;
    }
    // A routine starts for it: from now on its node's sleep must stop its routines.
    void NoteRoutineStarted();
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool destroyCalled_ = false;
    int updateIndex_ = -1;  // slot in the world's behaviour list
    bool inFramePasses_ = true;
    bool enableHooks_ = true;
    // A routine was started for it once: only then can deactivating it have any to stop (a
    // menu going to sleep asks for hundreds of components that never had one).
    bool startedRoutine_ = false;
    static constexpr uint32_t kTypeUnknown = UINT32_MAX;
    mutable uint32_t concreteType_ = kTypeUnknown;
};

// The component as a T (its class, a base or an interface of it), or null: dynamic_cast
// without its cost on the lookups that run every frame.
template <class T>
T* ComponentAs(Component* c) {
    return c ? CachedCast<T>(c, c->concreteType()) : nullptr;
}
template <class T>
const T* ComponentAs(const Component* c) {
    return c ? CachedCast<const T>(c, c->concreteType()) : nullptr;
}

}  // namespace Engine
