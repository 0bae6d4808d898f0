/*
 * Computes a canvas scale from the screen size and the chosen mode, and registers the scaler's
 * enums and fields for reflection.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>

#include "engine/assets/reflection.h"

namespace Engine {

namespace {
using Scaler = CanvasScaler;
}  // namespace

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // A side of zero or less would break the divisions or logarithms below, so the scale falls
    // back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 ||
        screenHeight <= 0)
        return 1.0f;
    const float kx = screenWidth / referenceResolution.x;
    const float ky = screenHeight / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            // For 1080 by 1920 against 576 by 1280 the ratios are 1.875 and 1.5. The smaller gives
            // a 720 by 1280 canvas, never below the reference on either side.
            return std::min(kx, ky);
        case ScreenMatchMode::Shrink:
            // The larger ratio gives 576 by 1024 there, never above the reference.
            return std::max(kx, ky);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Blending logarithms yields a geometric mean: ratios 4 and 1 at 0.5 give 2, not 2.5.
            return std::exp2(std::log2(kx) + (std::log2(ky) - std::log2(kx)) * t);
        }
    }
}

void RegisterCanvasScalerTypes() {
    Reflect::Enum<Scaler::ScaleMode>(
        "ScaleMode", {{"ConstantPixelSize", Scaler::ScaleMode::ConstantPixelSize},
                      {"ScaleWithScreenSize", Scaler::ScaleMode::ScaleWithScreenSize}});
    Reflect::Enum<Scaler::ScreenMatchMode>(
        "ScreenMatchMode", {{"MatchWidthOrHeight", Scaler::ScreenMatchMode::MatchWidthOrHeight},
                            {"Expand", Scaler::ScreenMatchMode::Expand},
                            {"Shrink", Scaler::ScreenMatchMode::Shrink}});
    Reflect::Component<Scaler>("CanvasScaler")
        .Field("uiScaleMode", &Scaler::uiScaleMode)
        .Field("referenceResolution", &Scaler::referenceResolution)
        .Field("screenMatchMode", &Scaler::screenMatchMode)
        .Field("matchWidthOrHeight", &Scaler::matchWidthOrHeight)
        .Field("scaleFactor", &Scaler::scaleFactor);
}

}  // namespace Engine
