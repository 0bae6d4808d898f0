#pragma once
// Sets one Euler angle of a node's local rotation and keeps the other two, as reading the
// angles, changing one and setting them back does, bit for bit. A vehicle does this every frame
// for its heading and for its model's tilt, mostly to the same angle: once a set hands back the
// very rotation it read, the same angle on that rotation would again, so the two conversions are
// left out until the rotation or the angle changes.
#include "engine/core/core.h"

class EulerAxis {
  public:
    enum Axis { X = 0, Y = 1, Z = 2 };
    explicit EulerAxis(Axis axis) : axis_(axis) {}

    void Set(Engine::Node& node, float degrees);

  private:
    Axis axis_;
    bool settled_ = false;  // the last set left the rotation it read
    Engine::Quaternion left_{1, 0, 0, 0};
    float degrees_ = 0;
};
