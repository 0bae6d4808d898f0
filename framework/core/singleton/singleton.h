#pragma once
// The one way a single-instance component publishes itself in its class's static slot.
//
//   class GemManager : public Engine::Component {
//   public:
//       static inline Engine::Ref<GemManager> instance;
//       void Awake() override { Singleton::SetInstance(this, instance); }
//   };
//
// The last one created wins. The slot is a weak handle, so a destroyed instance reads as null.
#include "engine/core/object.h"

namespace Singleton {

template <class T>
void SetInstance(T* newInstance, Engine::Ref<T>& instance) {
    instance = newInstance;
}

}  // namespace Singleton
