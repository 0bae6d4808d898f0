#pragma once
// A camera: perspective or orthographic projection from its node, background colour, the
// layers it draws, and conversions between world, viewport (0..1) and screen (pixels) points.
// Like its node it looks along +Z with +Y up and +X to the right.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/screen.h"

namespace Engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera final : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    int cullingMask = -1;   // bit per layer
    float depth = 0;        // cameras draw in rising depth
    Rect rect{0, 0, 1, 1};  // viewport, normalised
    // A post-process pass: what the camera drew is blended towards grey by this much.
    float grayscaleBlend = 0;

    // The enabled camera tagged "MainCamera", else null.
    static Camera* main();
    // Enabled cameras on active nodes, in drawing order.
    static std::vector<Camera*> allCameras();

    // Width over height of the viewport unless set; ResetAspect goes back to that.
    float aspect() const;
    void SetAspect(float aspect) { aspectOverride_ = aspect; }
    void ResetAspect() { aspectOverride_ = 0; }
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1;
    }

    // OpenGL conventions: view space looks down -Z, clip space -1..1.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // z is the distance in front of the camera, in world units.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

  private:
    float aspectOverride_ = 0;
};

}  // namespace Engine
