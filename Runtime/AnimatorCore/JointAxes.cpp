/*
 * Translates between a node's local rotation and three DoF values. Both directions pass through
 * the joint frame set by m_PreQ and m_PostQ, then branch on the axes' type: Euler angles, or
 * half-angle tangents with an optional coupling between roll and swing. The two functions mirror
 * each other's multiplication order and coupling signs, so a change to one needs its counterpart
 * in the other.
 */
#include "Runtime/AnimatorCore/JointAxes.h"

#include <cmath>

using namespace float4math;

namespace {

// Each side is divided by its own limit: with limits -0.5 and 2, -0.25 becomes -0.5 and 1 becomes
// 0.5. A limit of 0 locks that side to 0, and one of the wrong sign passes the value through.
// Nothing is clamped, so angles beyond a limit exceed 1 in size.
float NormalizeByLimit(float v, float minimum, float maximum)
{
    if (v < 0.0f)
        return minimum < 0.0f ? v * ScalarReciprocal(-minimum) : (minimum > 0.0f ? v : 0.0f);
    return maximum > 0.0f ? v * ScalarReciprocal(maximum) : (maximum < 0.0f ? v : 0.0f);
}

// Undoes NormalizeByLimit case by case, again without clamping; a side locked by a 0 limit stays
// at 0.
float ExpandByLimit(float d, float minimum, float maximum)
{
    if (d < 0.0f)
        return minimum < 0.0f ? d * -minimum : (minimum > 0.0f ? d : 0.0f);
    return maximum > 0.0f ? d * maximum : (maximum < 0.0f ? d : 0.0f);
}

/// tan of the half angle a/2, the half angle rounded to the float grid near π/2 and clamped just
/// inside ±π/2, by a rational approximation.
float HalfAngleTangent(float a)
{
    static const float kHalfPi = 1.57079637f;
    static const float kLowest = -1.57079542f, kHighest = 1.57079732f;
    // The volatile forces the sum to be stored as a float, so the compiler cannot cancel the
    // addition against the subtraction and lose the intended rounding.
    volatile float shifted = std::fabs(a) * 0.5f + kHalfPi;
    float h = std::copysign(shifted - kHalfPi, a);
    h = h < kLowest ? kLowest : (h > kHighest ? kHighest : h);
    const float h2 = h * h;
    // For a = π/2, h is 0.7854 and numerator and denominator both come to about 0.739, giving the
    // tangent 1.
    return (h - 0.0957823023f * h2 * h) * ScalarReciprocal(1.0f - 0.429116189f * h2 + 0.00970993657f * h2 * h2);
}

float SafeW(float w)
{
    return w == 0.0f ? 1e-6f : w;
}

/// -1 where the sign bit of m_Sgn is set, else 1.
float Sign(float sgn)
{
    return std::signbit(sgn) ? -1.0f : 1.0f;
}

// Turns about x first, then y, then z.
__m128 EulerRotation(float ax, float ay, float az)
{
    const __m128 rx = _mm_setr_ps(std::sin(ax * 0.5f), 0.0f, 0.0f, std::cos(ax * 0.5f));
    const __m128 ry = _mm_setr_ps(0.0f, std::sin(ay * 0.5f), 0.0f, std::cos(ay * 0.5f));
    const __m128 rz = _mm_setr_ps(0.0f, 0.0f, std::sin(az * 0.5f), std::cos(az * 0.5f));
    return QuaternionMul(QuaternionMul(rz, ry), rx);
}

} // namespace

void NodeRotationToDoF(Float4& dof, const Skeleton& skeleton, const SkeletonPose& local, int32_t node)
{
    const int32_t axesId = skeleton.m_Node.Get()[node].m_AxesId;
    const Float4& q = local.m_X.Get()[node].q;
    if (axesId == -1) {
        const float r = ScalarReciprocal(SafeW(q.w));
        dof = Float4{q.x * r, q.y * r, q.z * r, 0.0f};
        return;
    }
    const Axes& axes = skeleton.m_AxesArray.Get()[axesId];
    Float4 qj;
    Store(qj, Normalize(QuaternionMul(QuaternionMul(Conjugate(Load(axes.m_PreQ)), Load(q)), Load(axes.m_PostQ))));

    float angle[3];
    if (axes.m_Type == kAxesTypeEuler) {
        const float x = qj.x, y = qj.y, z = qj.z, w = qj.w;
        const float s = x * z - w * y;
        // -2s is the sine of the y angle. Near a quarter turn the x and z turns share one axis and
        // cannot be told apart, so z is set to 0 and x takes the whole turn. Outside these
        // branches the argument of asin stays below 1 in size.
        if (s >= 0.499998987f) {
            angle[0] = std::atan2(w * x - y * z, -(x * z + w * y));
            angle[1] = -1.57079637f;
            angle[2] = 0.0f;
        } else if (s <= -0.499998987f) {
            angle[0] = std::atan2(x * y - w * z, w * w + y * y - 0.5f);
            angle[1] = 1.57079637f;
            angle[2] = 0.0f;
        } else {
            angle[0] = std::atan2(w * x + y * z, w * w + z * z - 0.5f);
            angle[1] = float(std::asin(2.0 * double(w * y - x * z)));
            angle[2] = std::atan2(x * y + w * z, w * w + x * x - 0.5f);
        }
    } else {
        const float r = ScalarReciprocal(SafeW(qj.w));
        float t[3] = {qj.x * r, qj.y * r, qj.z * r};
        if (axes.m_Type == kAxesTypeSwingRoll || axes.m_Type == kAxesTypeRollSwing) {
            const float sign = axes.m_Type == kAxesTypeSwingRoll ? 1.0f : -1.0f;
            // Solves the two coupling equations of DoFToNodeRotation for the swing; their
            // determinant, 1 + t[0]², is never 0. With sign 1, t = (1, 0.5, 0) gives uy = uz =
            // 0.25, which couples back to 0.5 and 0.
            const float d = ScalarReciprocal(1.0f + t[0] * t[0]);
            const float uy = (t[1] - sign * t[0] * t[2]) * d;
            const float uz = (t[2] + sign * t[0] * t[1]) * d;
            t[1] = uy;
            t[2] = uz;
        }
        const float* sgn = &axes.m_Sgn.x;
        for (int k = 0; k < 3; ++k)
            angle[k] = 2.0f * std::atan(t[k] * Sign(sgn[k]));
    }
    const float* minimum = &axes.m_Limit.m_Min.x;
    const float* maximum = &axes.m_Limit.m_Max.x;
    dof = Float4{NormalizeByLimit(angle[0], minimum[0], maximum[0]), NormalizeByLimit(angle[1], minimum[1], maximum[1]),
                 NormalizeByLimit(angle[2], minimum[2], maximum[2]), 0.0f};
}

void DoFToNodeRotation(const Skeleton& skeleton, SkeletonPose& local, const Float4& dof, int32_t node)
{
    const int32_t axesId = skeleton.m_Node.Get()[node].m_AxesId;
    Float4& q = local.m_X.Get()[node].q;
    if (axesId == -1) {
        Store(q, Normalize(_mm_setr_ps(dof.x, dof.y, dof.z, 1.0f)));
        return;
    }
    const Axes& axes = skeleton.m_AxesArray.Get()[axesId];
    __m128 qj;
    if (axes.m_Type == kAxesTypeEuler) {
        qj = EulerRotation(dof.x, dof.y, dof.z);
    } else {
        const float* d = &dof.x;
        const float* minimum = &axes.m_Limit.m_Min.x;
        const float* maximum = &axes.m_Limit.m_Max.x;
        const float* sgn = &axes.m_Sgn.x;
        float t[3];
        for (int k = 0; k < 3; ++k)
            t[k] = HalfAngleTangent(ExpandByLimit(d[k], minimum[k], maximum[k])) * Sign(sgn[k]);
        if (axes.m_Type == kAxesTypeSwingRoll || axes.m_Type == kAxesTypeRollSwing) {
            const float sign = axes.m_Type == kAxesTypeSwingRoll ? 1.0f : -1.0f;
            // These are the y and z lanes of swing times roll for sign 1 and of roll times swing
            // for -1. Both are computed before either is stored, since each needs the other's old
            // value.
            const float ty = t[1] + sign * t[0] * t[2];
            const float tz = t[2] - sign * t[0] * t[1];
            t[1] = ty;
            t[2] = tz;
        }
        // Tangents over a w of 1 are an unnormalised quaternion: (0, 0, 1, 1) becomes a 90 degree
        // turn about z.
        qj = Normalize(_mm_setr_ps(t[0], t[1], t[2], 1.0f));
    }
    // With all DoF values 0, qj is the identity and the node rests at m_PreQ times the conjugate
    // of m_PostQ.
    Store(q, Normalize(QuaternionMul(QuaternionMul(Load(axes.m_PreQ), qj), Conjugate(Load(axes.m_PostQ)))));
}
