#pragma once
// Clips the graphics of its subtree, drawing and hit testing alike, to its own rectangle on
// screen (the viewport of a scroll rect, typically).
#include "engine/core/component.h"

namespace Engine {

class RectMask2D : public Component {};

}  // namespace Engine
