/*
 * Finds cameras in the current world and converts points between world, viewport and screen space.
 * The view matrix comes from the node's pose and the projection from the lens fields, both
 * computed afresh on each call, so there is no cache to invalidate. Screen conversions go through
 * viewport space, and z stays the distance in front of the camera throughout.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace Engine {

namespace {
// Nodes look along +Z but OpenGL view space looks down -Z, so a point 5 units ahead must end at z
// = -5.
const Matrix4x4 kFlipZ = glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1));
}

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    for (Camera* c : w->FindObjectsOfType<Camera>())
        if (c->enabled() && c->node()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (World* w = World::CurrentOrNull())
        for (Camera* c : w->FindObjectsOfType<Camera>())
            if (c->enabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep the order in which the world listed them.
    std::stable_sort(out.begin(), out.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

// On a 1920x1080 screen a rect of {0.5, 0, 0.5, 1} gives {960, 0, 960, 1080}.
Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    const Rect r = pixelRect();
    // An empty viewport answers 1, which avoids a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// Built from position and rotation only, so the node's scale does not affect the view.
Matrix4x4 Camera::worldToCameraMatrix() const {
    const Matrix4x4 pose =
        glm::translate(Matrix4x4(1.0f), node()->position()) * glm::mat4_cast(node()->rotation());
    return kFlipZ * glm::inverse(pose);
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic)
        return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                          orthographicSize, nearClipPlane, farClipPlane);
    return glm::perspective(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
    const Vector4 clip = projectionMatrix() * view;
    const float w = orthographic ? 1.0f : clip.w;
    // In perspective w equals the distance ahead. At the camera's own plane it is zero, and the
    // point is put at the viewport centre instead of being divided.
    const Vector2 ndc = std::fabs(w) > 1e-12f ? Vector2(clip) / w : Vector2(0);
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const Vector2 ndc{v.x * 2 - 1, v.y * 2 - 1};
    Vector3 viewPoint;
    if (orthographic) {
        viewPoint = {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, -v.z};
    } else {
        // Undoes the projection by similar triangles: with a 60 degree view at z = 10, half the
        // height is tan(30°) * 10, about 5.77 units. At z = 0 each point falls on the camera
        // itself.
        const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * v.z;
        viewPoint = {ndc.x * halfHeight * aspect(), ndc.y * halfHeight, -v.z};
    }
    return Vector3(glm::inverse(worldToCameraMatrix()) * Vector4(viewPoint, 1));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    // A viewport without width or height gives 0 on that axis.
    const Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0,
            s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace Engine
