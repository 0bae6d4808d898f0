#pragma once
#include "engine/core/math.h"

// Turns a screen drag into a movement on the ground plane.
class DVector3 {
  public:
    static Engine::Vector3 ConvertToYPlane(const Engine::Vector2& v) { return {v.x, 0.0f, v.y}; }
};
