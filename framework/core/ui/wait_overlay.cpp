/*
 * Registers WaitOverlay with the engine's reflection under its own name.
 */
#include "framework/core/ui/wait_overlay.h"

#include "engine/assets/reflection.h"

void RegisterWaitOverlayTypes() {
    Engine::Reflect::Component<WaitOverlay>("WaitOverlay");
}
