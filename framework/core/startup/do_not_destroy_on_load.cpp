#include "framework/core/startup/do_not_destroy_on_load.h"

#include "engine/assets/reflection.h"
#include "engine/core/world.h"

namespace {
const auto doNotDestroyOnLoadType =
    Engine::Reflect::Component<DoNotDestroyOnLoad>("DoNotDestroyOnLoad");
}

void DoNotDestroyOnLoad::OnEnable() {
    if (marked) return;
    marked = true;
    Engine::DontDestroyOnLoad(node());
}
