// Pose arithmetic of the kit.
#include "Platform/PhysX/NxMath.h"

// Converts between quaternions and row-by-row matrices, and applies, combines and inverts rigid
// poses. Rotations are taken to be orthonormal, which lets the transpose stand in for the inverse,
// so scale or shear in the matrix would make the inverse functions wrong.
NxPose NxPose::FromQuaternion(const Quaternionf& q, const Vector3f& position)
{
    NxPose pose;
    pose.SetRotation(q);
    pose.position = position;
    return pose;
}

// Expects a unit q, since nothing is normalised here. A quarter turn about z has z = w = 0.7071,
// so zz = wz = 0.5; the first row becomes (0, -1, 0) and the x axis turns to y.
void NxPose::SetRotation(const Quaternionf& q)
{
    float x = q.x, y = q.y, z = q.z, w = q.w;
    float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
    rotation[0] = 1.0f - 2.0f * (yy + zz);
    rotation[1] = 2.0f * (xy - wz);
    rotation[2] = 2.0f * (xz + wy);
    rotation[3] = 2.0f * (xy + wz);
    rotation[4] = 1.0f - 2.0f * (xx + zz);
    rotation[5] = 2.0f * (yz - wx);
    rotation[6] = 2.0f * (xz - wy);
    rotation[7] = 2.0f * (yz + wx);
    rotation[8] = 1.0f - 2.0f * (xx + yy);
}

// Divides by a component that is known to be large. A positive trace means w * w > 1/4, so s = 4w
// exceeds 2; otherwise the largest diagonal entry picks x, y or z. A half turn about x has
// diagonal (1, -1, -1) and trace -1, giving s = 4 and x = 1.
Quaternionf NxPose::GetRotation() const
{
    const float* m = rotation;
    float trace = m[0] + m[4] + m[8];
    Quaternionf q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = Quaternionf((m[7] - m[5]) / s, (m[2] - m[6]) / s, (m[3] - m[1]) / s, 0.25f * s);
    } else if (m[0] > m[4] && m[0] > m[8]) {
        float s = std::sqrt(1.0f + m[0] - m[4] - m[8]) * 2.0f;
        q = Quaternionf(0.25f * s, (m[1] + m[3]) / s, (m[2] + m[6]) / s, (m[7] - m[5]) / s);
    } else if (m[4] > m[8]) {
        float s = std::sqrt(1.0f + m[4] - m[0] - m[8]) * 2.0f;
        q = Quaternionf((m[1] + m[3]) / s, 0.25f * s, (m[5] + m[7]) / s, (m[2] - m[6]) / s);
    } else {
        float s = std::sqrt(1.0f + m[8] - m[0] - m[4]) * 2.0f;
        q = Quaternionf((m[2] + m[6]) / s, (m[5] + m[7]) / s, 0.25f * s, (m[3] - m[1]) / s);
    }
    return Normalize(q);
}

Vector3f NxPose::Rotate(const Vector3f& v) const
{
    const float* m = rotation;
    return Vector3f(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
                    m[6] * v.x + m[7] * v.y + m[8] * v.z);
}

Vector3f NxPose::InverseRotate(const Vector3f& v) const
{
    const float* m = rotation;
    return Vector3f(m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
                    m[2] * v.x + m[5] * v.y + m[8] * v.z);
}

bool NxPose::IsFinite() const
{
    for (float value : rotation)
        if (!std::isfinite(value))
            return false;
    // The global qualifier is needed because the member IsFinite hides the free function.
    return ::IsFinite(position);
}

NxPose operator*(const NxPose& a, const NxPose& b)
{
    NxPose result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.rotation[r * 3 + c] = a.At(r, 0) * b.At(0, c) + a.At(r, 1) * b.At(1, c) + a.At(r, 2) * b.At(2, c);
    result.position = a.Transform(b.position);
    return result;
}

NxPose Inverse(const NxPose& pose)
{
    NxPose result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.rotation[r * 3 + c] = pose.At(c, r);
    // Uses the transposed rotation just filled in, so it must follow the loops: p = R * q + t
    // gives q = R^T * p - R^T * t.
    result.position = -result.Rotate(pose.position);
    return result;
}
