#pragma once
// The console window object ("Console"): while it is enabled, the engine's log console runs its
// lines through the developer command registry and completes command names from it.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/core/singleton/singleton.h"

namespace DInternal {

class DebugConsoleWindow final : public Engine::Component {
  public:
    static inline Singleton::Instance<DebugConsoleWindow> instance;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace DInternal
