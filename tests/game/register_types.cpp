/*
 * Registers the engine's types first, then the framework's, then the game's, in one call.
 */
#include "tests/support/register_types.h"

#include "engine/engine_types.h"
#include "framework/framework_types.h"
#include "game/game_types.h"

void Test::RegisterTypes() {
    Engine::RegisterEngineTypes();
    RegisterFrameworkTypes();
    RegisterGameTypes();
}
