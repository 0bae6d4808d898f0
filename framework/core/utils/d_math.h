#pragma once
// Modulo that stays positive, divisibility with a tolerance, and vector rotation.
#include <cstdint>

#include "engine/core/math.h"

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
    static Engine::Vector3 RotateVector(const Engine::Vector3& vector, float angle, const Engine::Vector3& axis);
};

}  // namespace Utils
