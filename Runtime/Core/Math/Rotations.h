// Rotation conventions and conversions: Euler angles (x, y, z) mean Ry(y)·Rx(x)·Rz(z), in radians;
// quaternion, matrix and Euler conversions, Slerp, look and from-to rotations. Degenerate input is
// answered by the returned bool and the documented output; nothing here logs.
#pragma once

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

/// q is taken as unit and not normalised. The 4x4 form has no translation and row 3 = (0, 0, 0, 1).
void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m);
void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& m);
/// Trace method; the result is normalised.
Quaternionf MatrixToQuaternion(const Matrix3x3f& m);

/// (qY ⊗ qX) ⊗ qZ of the half angles, not normalised.
Quaternionf EulerToQuaternion(const Vector3f& euler);
/// Angles in [-0.0001, 2π - 0.0001). False in the two gimbal cases (|m(1,2)| ≥ 0.999), where z is 0
/// and y carries the combined turn; the angles are written either way.
bool MatrixToEuler(const Matrix3x3f& m, Vector3f& euler);
/// QuaternionToMatrix, then MatrixToEuler; euler starts at (0, 0, 0).
bool QuaternionToEuler(const Quaternionf& q, Vector3f& euler);

/// Spherical interpolation along the shorter arc, linear and renormalised when a·b ≥ 0.95; t is
/// not clamped.
Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t);
/// 2·acos(min(|a·b|, 1)), radians.
float AngularDistance(const Quaternionf& a, const Quaternionf& b);
/// The angle the navigation code compares rotations by: AngularDistance under the name it uses.
inline float AngleBetweenRotations(const Quaternionf& a, const Quaternionf& b)
{
    return AngularDistance(a, b);
}

/// Columns x, y, z of the frame looking along view with up as the up hint. A view shorter than
/// Vector3f::epsilon or parallel to up gives the identity and false; when the frame fails its
/// orthogonality check the result is false and m is left as it was.
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& m);
/// LookRotationToMatrix then MatrixToQuaternion; on false q is left as it was.
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& q);

/// The rotation matrix (rows[r][c] = element (r, c)) that turns unit vector from onto unit vector to.
void FromToRotation(const Vector3f& from, const Vector3f& to, float rows[3][3]);
/// The rotation from from onto to (normalised first); (0, 0, 0, 1) when either is shorter than
/// Vector3f::epsilon.
Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to);
