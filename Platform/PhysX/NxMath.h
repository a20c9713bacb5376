// The kit's geometric value types: rigid poses (3x3 rotation, row by row, and a translation),
// rays and world bounds. Vectors and quaternions are the engine's own three and four floats.
#pragma once

#include <cmath>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

/// A rigid transform: p' = rotation * p + position. The rotation is stored row by row.
struct NxPose {
    float rotation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    Vector3f position;

    static NxPose Identity() { return NxPose(); }
    static NxPose FromQuaternion(const Quaternionf& q, const Vector3f& position);

    void SetRotation(const Quaternionf& q);
    Quaternionf GetRotation() const;
    Vector3f Rotate(const Vector3f& v) const;
    Vector3f InverseRotate(const Vector3f& v) const;
    Vector3f Transform(const Vector3f& p) const { return Rotate(p) + position; }
    Vector3f InverseTransform(const Vector3f& p) const { return InverseRotate(p - position); }
    /// Row r, column c of the rotation.
    float At(int r, int c) const { return rotation[r * 3 + c]; }
    /// True when all twelve values are finite.
    bool IsFinite() const;
};

/// a * b: applies b first, then a.
NxPose operator*(const NxPose& a, const NxPose& b);
NxPose Inverse(const NxPose& pose);

/// A ray: origin and unit direction.
struct NxRay {
    Vector3f orig;
    Vector3f dir;

    NxRay() = default;
    NxRay(const Vector3f& origin, const Vector3f& direction) : orig(origin), dir(direction) {}
};

inline bool IsFinite(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(float f) { return std::isfinite(f); }
/// True for finite values of at least zero.
inline bool IsNonNegative(float value) { return std::isfinite(value) && value >= 0.0f; }
/// True for finite values above zero.
inline bool IsPositive(float value) { return std::isfinite(value) && value > 0.0f; }

/// True when the two boxes touch or overlap (closed intervals).
inline bool BoundsOverlap(const MinMaxAABB& a, const MinMaxAABB& b)
{
    return a.m_Min.x <= b.m_Max.x && b.m_Min.x <= a.m_Max.x && a.m_Min.y <= b.m_Max.y && b.m_Min.y <= a.m_Max.y &&
           a.m_Min.z <= b.m_Max.z && b.m_Min.z <= a.m_Max.z;
}
