#include "game/level/environment_controller.h"

#include "engine/assets/reflection.h"
#include "framework/core/singleton/singleton.h"

namespace {
const auto environmentControllerType =
    Engine::Reflect::Component<EnvironmentController>("EnvironmentController");
}

void EnvironmentController::Awake() {
    Singleton::SetInstance(this, instance);
}
