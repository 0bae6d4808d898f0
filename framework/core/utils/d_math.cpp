#include "framework/core/utils/d_math.h"

#include <cmath>

namespace Utils {

int32_t DMath::Mod(int32_t n, int32_t m) {
    const int32_t r = n % m;
    return r < 0 ? r + m : r;
}

float DMath::Mod(float n, float m) {
    const float r = std::fmod(n, m);
    return r < 0 ? r + m : r;
}

bool DMath::IsDivisible(float n, float m, float p) {
    const float r = std::fmod(n, m);
    return std::fabs(r) < p || std::fabs(r - m) < p || std::fabs(r + m) < p;
}

Engine::Vector2 DMath::RotateVector(const Engine::Vector2& vector, float angle) {
    const float rad = angle * Engine::Mathf::Deg2Rad;
    const float c = std::cos(rad), s = std::sin(rad);
    return {vector.x * c - vector.y * s, vector.x * s + vector.y * c};
}

Engine::Vector3 DMath::RotateVector(const Engine::Vector3& vector, float angle, const Engine::Vector3& axis) {
    return Engine::QuaternionFromEuler(glm::normalize(axis) * angle) * vector;
}

}  // namespace Utils
