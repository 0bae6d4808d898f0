/*
 * Registers the engine's types first, then the framework's, for the tests.
 */
#include "engine/engine_types.h"
#include "framework/framework_types.h"
#include "tests/support/register_types.h"

void Test::RegisterTypes() {
    Engine::RegisterEngineTypes();
    RegisterFrameworkTypes();
}
