/*
 * Registers the mask component, which has no fields, with reflection.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/assets/reflection.h"

namespace Engine {

void RegisterRectMask2dTypes() {
    Reflect::Component<RectMask2D>("RectMask2D");
}

}  // namespace Engine
