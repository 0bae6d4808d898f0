/*
 * Registers the component under its name, with no fields of its own.
 */
#include "framework/core/ui/flash.h"

#include "engine/assets/reflection.h"

void RegisterFlashTypes() {
    Engine::Reflect::Component<Flash>("Flash");
}
