/*
 * Implements the angle, smoothing and rotation helpers. They keep no state; SmoothDamp's caller
 * holds the velocity and passes it back each step. The two Euler functions must agree on one
 * rotation order, since one undoes the other.
 */
#include "engine/core/math.h"

namespace Engine {

namespace Mathf {

float DeltaAngle(float current, float target) {
    // From 350 to 10, fmod gives -340, which becomes 20, the short way round; from 10 to 350, 340
    // becomes -20.
    float delta = std::fmod(target - current, 360.0f);
    if (delta < 0) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target avoids stepping back and forth across it: 3 towards 10 by 4
    // gives 7, then 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x without calling exp: for x = 1 it gives about 0.3683 against 0.3679.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the gap limits the speed. The spring then aims at a nearer target, while originalTo
    // keeps the real one for the overshoot test.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const Vector3 originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float len = glm::length(change);
    // Scales by length rather than per axis, which would bend the path: a gap of (3, 0, 4) limited
    // to 2.5 becomes (1.5, 0, 2).
    if (len > maxChange && len > 0) change = change / len * maxChange;
    const Vector3 clampedTarget = current - change;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vector3 output = clampedTarget + (change + temp) * exp;
    // A positive dot product means output lies beyond the target along the direction of travel.
    if (glm::dot(originalTo - current, output - originalTo) > 0) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : Vector3(0);
    }
    return output;
}

}  // namespace Mathf

Quaternion QuaternionFromEuler(const Vector3& d) {
    const Quaternion qx = glm::angleAxis(d.x * Mathf::Deg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(d.y * Mathf::Deg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(d.z * Mathf::Deg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

static float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Rounding noise just below zero would otherwise read as almost 360: -0.0001 wraps to about
    // 359.9999 and is returned as 0.
    if (a >= 359.9995f) a = 0.0f;
    return a;
}

Vector3 EulerFromQuaternion(const Quaternion& qIn) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    // asin covers only -90 to 90 degrees, so a pitch of 100 comes back as the equal rotation (80,
    // 180, 180).
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        // With pitch at 90, yaw and roll turn about the same axis, so (90, 30, 10) reads back as
        // (90, 20, 0).
        z = 0.0f;
    }
    return {WrapDegrees(x * Mathf::Rad2Deg), WrapDegrees(y * Mathf::Rad2Deg),
            WrapDegrees(z * Mathf::Rad2Deg)};
}

Quaternion QuaternionLookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::length(forward) < 1e-6f) return Quaternion(1, 0, 0, 0);
    const Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes, so another axis supplies the right
    // vector.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(1, 0, 0), f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    // The columns are where the x, y and z axes end up, so z maps to forward; u is recomputed
    // because up need not be perpendicular.
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace Engine
