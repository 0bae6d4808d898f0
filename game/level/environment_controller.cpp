/*
 * Publishes the component as a singleton when it awakes and registers its type under its own name.
 */
#include "game/level/environment_controller.h"

#include "engine/assets/reflection.h"
#include "framework/core/singleton/singleton.h"

void EnvironmentController::Awake() {
    Singleton::SetInstance(this, instance);
}

void RegisterEnvironmentControllerTypes() {
    Engine::Reflect::Component<EnvironmentController>("EnvironmentController");
}
