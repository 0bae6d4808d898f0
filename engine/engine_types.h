#pragma once
// Registers the engine's component, struct, enum and value types with the reflection table.
// Programs call it once at start-up, before loading any asset, for each layer they link; a later
// call does nothing.

namespace Engine {

void RegisterEngineTypes();

}  // namespace Engine
