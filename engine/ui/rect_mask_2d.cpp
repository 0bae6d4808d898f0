#include "engine/ui/rect_mask_2d.h"

#include "engine/assets/reflection.h"

namespace Engine {

namespace {
const auto rectMaskType = Reflect::Component<RectMask2D>("RectMask2D");
}  // namespace

}  // namespace Engine
