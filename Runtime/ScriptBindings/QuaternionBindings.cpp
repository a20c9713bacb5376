// Quaternion bindings: the constructions and conversions of rotations.
#include "Runtime/ScriptBindings/QuaternionBindings.h"

#include <cmath>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Axes no longer than this give the identity rotation in AngleAxis.
const float kAngleAxisEpsilon = 1e-6f;
// Quaternions shorter than this are read as the identity by the Euler decomposition.
const float kQuaternionEpsilon = 1e-5f;

// Builds a rotation from an angle in degrees and an axis of any length above the epsilon.
Quaternionf Quaternion_INTERNAL_CALL_AngleAxis(float angle, const Vector3f* axis)
{
    const float m = Magnitude(*axis);
    // The negated test also sends an axis with NaN components to the identity.
    if (!(m > kAngleAxisEpsilon))
        return Quaternionf::identity;
    // Degrees to radians, then halved, as a quaternion holds the half angle: 90 gives about 0.785.
    const float half = angle / 360.0f * 2.0f * 3.1415927f * 0.5f;
    // Dividing by the length here normalizes the axis in the same step. For 90 degrees about (0,
    // 2, 0), s is 0.7071 / 2 = 0.3536, and the result is (0, 0.7071, 0, 0.7071).
    const float s = std::sin(half) / m;
    return Quaternionf(axis->x * s, axis->y * s, axis->z * s, std::cos(half));
}

Quaternionf Quaternion_INTERNAL_CALL_FromToRotation(const Vector3f* from, const Vector3f* to)
{
    return FromToQuaternion(*from, *to);
}

// Tries three answers in turn: the full rotation from forward and up, then one from forward alone,
// then the identity.
Quaternionf Quaternion_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* up)
{
    Quaternionf q = Quaternionf::identity;
    if (LookRotationToQuaternion(*forward, *up, q))
        return q;
    const float m = Magnitude(*forward);
    // Forward can still be usable when the pair is not. The rotation then takes the z axis onto
    // the normalized forward and ignores up.
    if (m > Vector3f::epsilon)
    {
        float rows[3][3];
        FromToRotation(Vector3f(0.0f, 0.0f, 1.0f), *forward / m, rows);
        Matrix3x3f rotation;
        // Copied element by element through the row and column accessor, so the matrix's own
        // storage order does not matter.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                rotation.Get(r, c) = rows[r][c];
        return MatrixToQuaternion(rotation);
    }
    // Reached when forward is too short to give a direction; the script gets a log line and the
    // identity, not an exception.
    LogString("Look rotation viewing vector is zero");
    return Quaternionf::identity;
}

Quaternionf Quaternion_INTERNAL_CALL_Slerp(const Quaternionf* from, const Quaternionf* to, float t)
{
    // Clamping prevents extrapolation: a t of 1.5 acts as 1 and -0.2 as 0.
    return Slerp(*from, *to, Clamp(t, 0.0f, 1.0f));
}

// Returns the conjugate, which equals the inverse only for a unit quaternion. No length is divided
// out, so the caller has to pass a normalized rotation.
Quaternionf Quaternion_INTERNAL_CALL_Inverse(const Quaternionf* rotation)
{
    return Quaternionf(-rotation->x, -rotation->y, -rotation->z, rotation->w);
}

Vector3f Quaternion_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* rotation)
{
    Quaternionf q = *rotation;
    const float m = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Guards the division below. An all-zero quaternion, as a default-initialized struct holds, is
    // read as no rotation, while (0, 0, 0, 2) is scaled to (0, 0, 0, 1).
    if (m < kQuaternionEpsilon)
        q = Quaternionf::identity;
    else
        q = Quaternionf(q.x / m, q.y / m, q.z / m, q.w / m);
    Vector3f euler;
    QuaternionToEuler(q, euler);
    return euler;
}

Quaternionf Quaternion_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler)
{
    // The angles go on as they are; unlike AngleAxis, nothing is converted from degrees here.
    return EulerToQuaternion(*euler);
}

}  // namespace

void RegisterQuaternionBindings()
{
    Add("OrvelEngine.Quaternion::INTERNAL_CALL_AngleAxis", reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_AngleAxis));
    Add("OrvelEngine.Quaternion::INTERNAL_CALL_FromToRotation",
        reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_FromToRotation));
    Add("OrvelEngine.Quaternion::INTERNAL_CALL_LookRotation",
        reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_LookRotation));
    Add("OrvelEngine.Quaternion::INTERNAL_CALL_Slerp", reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_Slerp));
    Add("OrvelEngine.Quaternion::INTERNAL_CALL_Inverse", reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_Inverse));
    Add("OrvelEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad",
        reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_Internal_ToEulerRad));
    Add("OrvelEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad",
        reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_Internal_FromEulerRad));
}
