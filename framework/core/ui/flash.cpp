#include "framework/core/ui/flash.h"

#include "engine/assets/reflection.h"

namespace {
const auto flashType = Engine::Reflect::Component<Flash>("Flash");
}  // namespace
