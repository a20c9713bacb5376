// Conversions between the kit's vectors and poses and Bullet's; only this folder includes Bullet.
#pragma once

#include <LinearMath/btTransform.h>

#include "Platform/PhysX/NxMath.h"

inline btVector3 ToBullet(const Vector3f& v) { return btVector3(v.x, v.y, v.z); }
// Bullet's scalar is double in double-precision builds, hence the explicit narrowing to float.
inline Vector3f FromBullet(const btVector3& v) { return Vector3f(float(v.x()), float(v.y()), float(v.z())); }

inline btTransform ToBullet(const NxPose& pose)
{
    const Quaternionf q = pose.GetRotation();
    // btQuaternion takes w last, so no rotation is (0, 0, 0, 1).
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(pose.position));
}

inline NxPose FromBullet(const btTransform& transform)
{
    // Bullet's transform stores its rotation as a matrix; getRotation derives the quaternion.
    const btQuaternion q = transform.getRotation();
    return NxPose::FromQuaternion(Quaternionf(float(q.x()), float(q.y()), float(q.z()), float(q.w())),
                                  FromBullet(transform.getOrigin()));
}
