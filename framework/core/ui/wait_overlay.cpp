#include "framework/core/ui/wait_overlay.h"

#include "engine/assets/reflection.h"

namespace {
const auto waitOverlayType = Engine::Reflect::Component<WaitOverlay>("WaitOverlay");
}  // namespace
