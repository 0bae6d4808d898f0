#pragma once
// Modulo that stays positive, divisibility with a tolerance, vector rotation, model bounds,
// fitting and centring, camera view sizes and world-to-UI mapping.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace Engine {
class Node;
class Camera;
}  // namespace Engine

namespace Utils {

class DMath {
  public:
    // 0 <= result < m for m > 0: Mod(-1, 5) is 4.
    static int32_t Mod(int32_t n, int32_t m);
    static float Mod(float n, float m);
    // n is a multiple of m to within p.
    static bool IsDivisible(float n, float m, float p);
    // About the z axis, by degrees.
    static Engine::Vector2 RotateVector(const Engine::Vector2& vector, float angle);
    // By the Euler angles normalise(axis) * angle, in degrees.
    static Engine::Vector3 RotateVector(const Engine::Vector3& vector, float angle,
                                        const Engine::Vector3& axis);

    // World box around the node's mesh renderer and its active children's boxes. Particle
    // nodes draw no model and are left out. superAccurate boxes every world vertex instead of
    // the mesh's local box corners. A node without a renderer starts empty at its position.
    static Engine::Bounds GetBounds(const Engine::Node& target, bool superAccurate);
    // The source's local scale shrunk/grown so its largest side matches the target's smallest.
    static Engine::Vector3 GetFitScale(const Engine::Node& source,
                                       const Engine::Node& targetBoundsObject);
    // The source position that puts the centre of its box on targetPosition.
    static Engine::Vector3 GetCenteredPosition(const Engine::Node& source,
                                               const Engine::Vector3& targetPosition);
    // Width and height of a perspective camera's view at depth.
    static Engine::Vector2 GetPerspectiveViewSize(const Engine::Camera& camera, float depth);
    // Where a world point seen by worldCamera sits in the orthographic uiCamera's world plane.
    static Engine::Vector2 WorldToUi(const Engine::Vector3& worldPosition,
                                     const Engine::Camera& worldCamera,
                                     const Engine::Camera& uiCamera);
};

}  // namespace Utils
