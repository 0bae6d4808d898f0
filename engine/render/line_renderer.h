#pragma once
// A straight world-space line between two positions, drawn as a band of the given widths that
// faces the camera, its colour blending from start to end. Unlit, drawn with the particles.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

class LineRenderer final : public Component {
  public:
    Vector3 startPosition{0, 0, 0};
    Vector3 endPosition{0, 0, 1};
    Color startColor = Color::White();
    Color endColor = Color::White();
    float startWidth = 0.1f;
    float endWidth = 0.1f;

    void SetPositions(const Vector3& start, const Vector3& end) {
        startPosition = start;
        endPosition = end;
    }
};

}  // namespace Engine
