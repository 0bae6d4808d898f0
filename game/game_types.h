#pragma once
// Registers the game's component types with the reflection table. Programs call it once at
// start-up, before loading any asset, for each layer they link; a later call does nothing.

void RegisterGameTypes();
