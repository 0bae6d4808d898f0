#pragma once
// Scales a canvas so layouts made for a reference resolution fit any screen.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

class CanvasScaler : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{576, 1280};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 scales by width alone, 1 by height alone; between them the scales blend
    // logarithmically, so halving one side and doubling the other cancel out.
    float matchWidthOrHeight = 0.0f;
    // Used by ConstantPixelSize.
    float scaleFactor = 1.0f;

    // The canvas scale factor for a screen of the given size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
};

}  // namespace Engine
