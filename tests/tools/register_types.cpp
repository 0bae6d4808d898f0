/*
 * Registers the engine's types alone for the tools' test program.
 */
#include "tests/support/register_types.h"

#include "engine/engine_types.h"

void Test::RegisterTypes() {
    Engine::RegisterEngineTypes();
}
