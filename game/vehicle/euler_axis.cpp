/*
 * Rewrites one Euler angle of a local rotation, and skips the work when the same angle meets a
 * rotation already settled.
 */
#include "game/vehicle/euler_axis.h"

using namespace Engine;

void EulerAxis::Set(Node& node, float degrees) {
    const Quaternion read = node.localRotation();
    if (settled_ && SameBits(read, left_) && SameBits(degrees, degrees_)) return;
    Vector3 euler = EulerFromQuaternion(read);
    euler[axis_] = degrees;
    node.SetLocalEulerAngles(euler);
    left_ = node.localRotation();
    degrees_ = degrees;
    settled_ = SameBits(left_, read);
}
