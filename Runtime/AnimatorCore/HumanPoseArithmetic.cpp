/*
 * Treats a human pose as two kinds of data: the root and goal transforms, which are composed,
 * inverted or weighted as transforms, and the muscle values, which are combined as plain numbers.
 * The whole-pose functions walk the transforms themselves, and several hand the muscles to
 * ForEachMuscle with a small operation. XformWeight and XformBlend do the same work for a single
 * transform. No state is kept between calls.
 */
#include "Runtime/AnimatorCore/HumanPoseArithmetic.h"

#include <cmath>
#include <utility>

using namespace float4math;

namespace {

void ForEachFinger(HumanPose& out, const HumanPose& a, const HumanPose& b, float (*op)(float, float))
{
    for (uint32_t i = 0; i < kHandDoFCount; ++i) {
        out.m_LeftHandPose.m_DoFArray[i] = op(a.m_LeftHandPose.m_DoFArray[i], b.m_LeftHandPose.m_DoFArray[i]);
        out.m_RightHandPose.m_DoFArray[i] = op(a.m_RightHandPose.m_DoFArray[i], b.m_RightHandPose.m_DoFArray[i]);
    }
}

/// Every muscle and finger muscle: out = op(a, b), each read before it is written.
void ForEachMuscle(HumanPose& out, const HumanPose& a, const HumanPose& b, float (*op)(float, float))
{
    for (uint32_t i = 0; i < kBodyDoFCount; ++i)
        out.m_DoFArray[i] = op(a.m_DoFArray[i], b.m_DoFArray[i]);
    ForEachFinger(out, a, b, op);
}

xform XformSubtract(const xform& a, const xform& b)
{
    // The conjugate is the inverse only for a unit quaternion, so b.q must be normalised. Example:
    // a at x = 3 and b at x = 1 turned 180 degrees about y give a translation of −2 in x. The
    // scales of a and b are not read.
    const __m128 inverseQ = Conjugate(Load(b.q));
    xform r;
    Store(r.t, Rotate(inverseQ, _mm_sub_ps(Load(a.t), Load(b.t))));
    Store(r.q, Normalize(QuaternionMul(inverseQ, Load(a.q))));
    return r;
}

/// x.q rewritten by the lane order (i, j, k, l) with the signs of `sign`, normalised.
Float4 PermuteRotation(const Float4& q, int i, int j, int k, int l, const Float4& sign)
{
    // Indexes the lanes through the address of x, so it relies on x, y, z and w lying in sequence.
    const float* v = &q.x;
    Float4 r;
    Store(r, Normalize(_mm_mul_ps(_mm_setr_ps(v[i], v[j], v[k], v[l]), Load(sign))));
    return r;
}

} // namespace

xform XformWeight(const xform& x, float w)
{
    xform r;
    Store(r.t, _mm_mul_ps(Splat(w), Load(x.t)));
    Store(r.q, QuaternionWeight(Load(x.q), w));
    const float* s = &x.s.x;
    float* out = &r.s.x;
    // The power is taken of the magnitude, since a negative base with a fractional exponent gives
    // NaN, and the sign is put back after: w = 0.5 turns 4 into 2 and −4 into −2. At w = 0 a lane
    // becomes 1 or −1.
    for (int lane = 0; lane < 4; ++lane)
        out[lane] = std::copysign(std::pow(std::fabs(s[lane]), w), s[lane]);
    return r;
}

xform XformBlend(const xform& d, const xform& s, float w)
{
    const __m128 weight = Splat(w);
    const __m128 dq = Load(d.q), sq = Load(s.q);
    // Flips s onto d's side so that the blend takes the shorter arc.
    const __m128 aligned = IsSignNegative(Dot(dq, sq)) ? Negate(sq) : sq;
    xform r;
    Store(r.t, _mm_add_ps(Load(d.t), _mm_mul_ps(weight, _mm_sub_ps(Load(s.t), Load(d.t)))));
    Store(r.q, Normalize(_mm_add_ps(dq, _mm_mul_ps(weight, _mm_sub_ps(aligned, dq)))));
    const float* ds = &d.s.x;
    const float* ss = &s.s.x;
    float* out = &r.s.x;
    for (int lane = 0; lane < 4; ++lane) {
        // Geometric mean weighted by w: scales 1 and 4 at w = 0.5 give 2, not 2.5. A zero scale on
        // either side gives 0 for w between 0 and 1.
        const float magnitude = std::fabs(std::pow(std::fabs(ds[lane]), 1.0f - w) * std::pow(std::fabs(ss[lane]), w));
        // At exactly 0.5 the sign still comes from d.
        out[lane] = std::copysign(magnitude, w > 0.5f ? ss[lane] : ds[lane]);
    }
    return r;
}

void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool musclesOnly)
{
    if (!musclesOnly) {
        destination.m_RootX = source.m_RootX;
        for (uint32_t k = 0; k < kHumanGoalCount; ++k)
            destination.m_GoalArray[k].m_X = source.m_GoalArray[k].m_X;
    }
    for (uint32_t i = 0; i < kBodyDoFCount; ++i)
        destination.m_DoFArray[i] = source.m_DoFArray[i];
    CopyHandPoseDoF(source.m_LeftHandPose, destination.m_LeftHandPose);
    CopyHandPoseDoF(source.m_RightHandPose, destination.m_RightHandPose);
}

void ResetHumanPose(HumanPose& pose)
{
    pose.m_RootX = xform();
    for (uint32_t k = 0; k < kHumanGoalCount; ++k)
        pose.m_GoalArray[k].m_X = xform();
    // The operation ignores its inputs, so even a NaN muscle becomes 0.
    ForEachMuscle(pose, pose, pose, [](float, float) { return 0.0f; });
}

void AddHumanPose(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    out.m_RootX = XformMul(a.m_RootX, b.m_RootX);
    for (uint32_t k = 0; k < kHumanGoalCount; ++k)
        out.m_GoalArray[k].m_X = XformMul(a.m_GoalArray[k].m_X, b.m_GoalArray[k].m_X);
    ForEachMuscle(out, a, b, [](float x, float y) { return x + y; });
}

void SubtractHumanPose(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    out.m_RootX = XformSubtract(a.m_RootX, b.m_RootX);
    for (uint32_t k = 0; k < kHumanGoalCount; ++k)
        out.m_GoalArray[k].m_X = XformSubtract(a.m_GoalArray[k].m_X, b.m_GoalArray[k].m_X);
    ForEachMuscle(out, a, b, [](float x, float y) { return x - y; });
}

void WeightHumanPose(HumanPose& out, const HumanPose& source, float weight)
{
    out.m_RootX = XformWeight(source.m_RootX, weight);
    for (uint32_t k = 0; k < kHumanGoalCount; ++k)
        out.m_GoalArray[k].m_X = XformWeight(source.m_GoalArray[k].m_X, weight);
    // Plain loops are used here because ForEachMuscle takes a function pointer, and a lambda that
    // captures weight cannot convert to one.
    for (uint32_t i = 0; i < kBodyDoFCount; ++i)
        out.m_DoFArray[i] = weight * source.m_DoFArray[i];
    for (uint32_t i = 0; i < kHandDoFCount; ++i) {
        out.m_LeftHandPose.m_DoFArray[i] = weight * source.m_LeftHandPose.m_DoFArray[i];
        out.m_RightHandPose.m_DoFArray[i] = weight * source.m_RightHandPose.m_DoFArray[i];
    }
}

void MirrorHumanPose(HumanPose& pose)
{
    // Lateral muscles (left-right, tilt, turn, in-out) of the spine, chest, neck, head, eyes and
    // jaw change sign; the eyes are not exchanged.
    static const float kCentreSigns[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
    float* dof = pose.m_DoFArray.begin();
    for (uint32_t i = 0; i < 18; ++i)
        dof[i] *= kCentreSigns[i];
    // The 52 muscles split into 18 central ones, 8 per leg from 18 and 26, and 9 per arm from 34
    // and 43. Any change to the muscle order must be carried into these offsets.
    for (uint32_t i = 0; i < 9; ++i)
        std::swap(dof[34 + i], dof[43 + i]);
    for (uint32_t i = 0; i < 8; ++i)
        std::swap(dof[18 + i], dof[26 + i]);

    HumanGoal* goals = pose.m_GoalArray.begin();
    // Goals 0 and 1 are the feet, 2 and 3 the hands. Only the transforms change sides; the goal
    // weights stay at their index.
    std::swap(goals[0].m_X, goals[1].m_X);
    std::swap(goals[2].m_X, goals[3].m_X);
    const Float4 footSigns{1, 1, 1, 1}, handSigns{-1, -1, 1, 1};
    for (uint32_t k = 0; k < kHumanGoalCount; ++k) {
        xform& x = goals[k].m_X;
        x.t.x = -x.t.x;
        // A foot's (x, y, z, w) becomes (z, w, x, y) and a hand's becomes (−y, −x, w, z); doing
        // either twice restores the rotation. An identity goal does not stay identity: it becomes
        // a half turn about y for a foot and about z for a hand.
        x.q = k < 2 ? PermuteRotation(x.q, 2, 3, 0, 1, footSigns) : PermuteRotation(x.q, 1, 0, 3, 2, handSigns);
    }

    for (uint32_t i = 0; i < kHandDoFCount; ++i)
        std::swap(pose.m_LeftHandPose.m_DoFArray[i], pose.m_RightHandPose.m_DoFArray[i]);

    // Reflection across the plane x = 0: turns about x are kept and those about y and z reverse,
    // so 30 degrees about y becomes −30.
    pose.m_RootX.t.x = -pose.m_RootX.t.x;
    pose.m_RootX.q.y = -pose.m_RootX.q.y;
    pose.m_RootX.q.z = -pose.m_RootX.q.z;
}
