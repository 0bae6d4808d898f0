#pragma once
// The one way a single-instance component publishes itself in its class's `instance` slot.
//
//   class GemManager : public Engine::Component {
//   public:
//       static inline Singleton::Instance<GemManager> instance;
//       void Awake() override { Singleton::SetInstance(this, instance); }
//   };
//
// The slot belongs to the current world: a new world (a restart, the next test) starts with it
// empty, and with no world it reads as null. The last one created wins. It holds a weak handle,
// so a destroyed instance reads as null.
#include <cstddef>

#include "engine/core/object.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/singleton/world_state.h"

namespace Singleton {

template <class T>
class Instance {
  public:
    T* Get() const {
        Engine::World* world = Engine::World::CurrentOrNull();
        return world ? Slot(*world).Get() : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }
    operator Engine::Ref<T>() const { return Get(); }

    Instance& operator=(T* object) {
        Slot(Engine::World::Current()) = object;
        return *this;
    }
    Instance& operator=(std::nullptr_t) {
        if (Engine::World* world = Engine::World::CurrentOrNull()) Slot(*world) = nullptr;
        return *this;
    }

  private:
    struct Holder {
        Engine::Ref<T> ref;
    };
    static Engine::Ref<T>& Slot(Engine::World& world) {
        return world.GetOrCreateSystem<WorldStateSystem<Holder>>().value.ref;
    }
};

template <class T>
void SetInstance(T* newInstance, Instance<T>& instance) {
    instance = newInstance;
}

}  // namespace Singleton
