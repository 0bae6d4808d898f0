/*
 * Asks the engine once to keep its node across scene loads; the flag makes later enables do
 * nothing.
 */
#include "framework/core/startup/do_not_destroy_on_load.h"

#include "engine/assets/reflection.h"
#include "engine/core/world.h"

void DoNotDestroyOnLoad::OnEnable() {
    if (marked) return;
    marked = true;
    Engine::DontDestroyOnLoad(node());
}

void RegisterDoNotDestroyOnLoadTypes() {
    Engine::Reflect::Component<DoNotDestroyOnLoad>("DoNotDestroyOnLoad");
}
