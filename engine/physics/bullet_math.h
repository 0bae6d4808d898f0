/*
 * Copies vectors and quaternions component by component, with no change of axes or units.
 */
#pragma once
// Conversions between our glm types and Bullet's.
#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"

namespace Engine::BulletMath {

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
// glm's constructor takes w first and Bullet's takes it last, hence the new order.
inline Quaternion FromBullet(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

}  // namespace Engine::BulletMath
