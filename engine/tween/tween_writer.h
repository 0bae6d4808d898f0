#pragma once
// Reading a tween's start from its property and writing the eased value back to it.
#include "engine/tween/tween_slots.h"

namespace Engine::TweenWriter {

// Reads the start value (unless given up front) and works out the change to the end value.
void CaptureStart(TweenSlot& t);
// Writes the value at this share of the way (0 start, 1 end) after the tween's ease.
void Apply(TweenSlot& t, float fraction);

}  // namespace Engine::TweenWriter
