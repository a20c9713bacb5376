/*
 * Fits a two-bone limb to a goal by setting the distance first and the direction second.
 * SolveLimbIK bends mid until end is as far from top as the goal is, then swings top with FromTo
 * so that end points at the goal. Turns are made on global rotations and carried back to the local
 * pose node by node, so the chain updates between steps must keep their order. StretchLimb changes
 * only local translations; the global pose has to be refreshed before its effect is seen.
 */
#include "Runtime/AnimatorCore/LimbSolvers.h"

#include "Runtime/AnimatorCore/JointAxes.h"
#include "Runtime/AnimatorCore/PoseConversions.h"

#include <cmath>

using namespace float4math;

namespace {

float Clamp(float v, float lowest, float highest)
{
    return v < lowest ? lowest : (v > highest ? highest : v);
}

/// A unit vector (w 0) perpendicular to the non-zero v.
__m128 PerpendicularAxis(__m128 v)
{
    __m128 axis = Cross(v, _mm_setr_ps(1.0f, 0.0f, 0.0f, 0.0f));
    // The test is relative to v's length, and catches a v within about 0.001 radians of the x
    // axis, where the first cross product nearly vanishes.
    if (Scalar(Dot(axis, axis)) <= 1e-6f * Scalar(Dot(v, v)))
        axis = Cross(v, _mm_setr_ps(0.0f, 1.0f, 0.0f, 0.0f));
    return Normalize(axis);
}

} // namespace

__m128 FromTo(__m128 from, __m128 to)
{
    const float l = Scalar(_mm_sqrt_ss(_mm_mul_ss(Dot(from, from), Dot(to, to))));
    Float4 c;
    Store(c, Cross(from, to));
    // The cross product with |from||to| added to the dot product is a multiple of the half-angle
    // quaternion, so no trigonometry is needed. Unit x to unit y gives (0, 0, 1, 1), a 90 degree
    // turn about z.
    const __m128 q = _mm_setr_ps(c.x, c.y, c.z, Scalar(Dot(from, to)) + l);
    // Opposite directions span no plane; every perpendicular axis gives the same half turn.
    if (l > 0.0f && Scalar(Dot(q, q)) <= 1e-12f * l * l)
        return PerpendicularAxis(from);
    // A zero direction gives a zero quaternion, which normalises to the identity.
    return Normalize(q);
}

void AlignNodeAxis(const Skeleton& skeleton, const Float4& reference, Float4& rotation, int32_t node)
{
    const int32_t axesId = skeleton.m_Node.Get()[node].m_AxesId;
    if (axesId == -1)
        return;
    const __m128 axis = Rotate(Load(skeleton.m_AxesArray.Get()[axesId].m_PostQ), _mm_setr_ps(1.0f, 0.0f, 0.0f, 0.0f));
    const __m128 q = Load(rotation);
    // The correction multiplies from the left, so it acts in the frame that both rotations are
    // given in; reference and rotation must share that frame.
    Store(rotation, Normalize(QuaternionMul(FromTo(Rotate(q, axis), Rotate(Load(reference), axis)), q)));
}

void StretchLimb(int32_t top, int32_t mid, int32_t end, const Float4& goal, const Float4& stretch,
                 SkeletonPose& local, const SkeletonPose& global)
{
    const xform* g = global.m_X.Get();
    const __m128 a = Load(g[top].t), b = Load(g[mid].t), c = Load(g[end].t);
    const float la = Length(_mm_sub_ps(b, a)), lb = Length(_mm_sub_ps(c, b));
    if (la == 0.0f || lb == 0.0f)
        return;
    const float ratio = Length(_mm_sub_ps(Load(goal), a)) * ScalarReciprocal(la + lb);
    const float s = stretch.x;
    // Written as a negated comparison so that a ratio that is not a number also leaves the limb
    // alone.
    if (!(ratio > 1.0f - s))
        return;
    // u runs from 0 at ratio 1 - s to 1 at 1 + s, and its square eases the stretch in. With s =
    // 0.1 and a ratio of 1.0, u is 0.5 and the bones grow by 1.025; at 1.1 they grow by 1.1, just
    // enough to reach.
    const float u = Clamp((ratio - (1.0f - s)) * ScalarReciprocal(2.0f * s), 0.0f, 1.0f);
    const __m128 k = Splat(1.0f + s * u * u);
    xform* l = local.m_X.Get();
    Store(l[mid].t, _mm_mul_ps(Load(l[mid].t), k));
    Store(l[end].t, _mm_mul_ps(Load(l[end].t), k));
}

void SolveLimbIK(const Skeleton& skeleton, int32_t top, int32_t mid, int32_t end, const Float4& goal, float weight,
                 SkeletonPose& local, SkeletonPose& global)
{
    xform* l = local.m_X.Get();
    xform* g = global.m_X.Get();
    // Kept before the pre-bend overwrites mid, because both final blends start from the entry
    // rotations.
    const __m128 qTop0 = Load(l[top].q), qMid0 = Load(l[mid].q);

    // Pre-bend: the side swing cleared and the bend eased, so that the limb bends in its joint plane.
    Float4 dof;
    NodeRotationToDoF(dof, skeleton, local, mid);
    DoFToNodeRotation(skeleton, local, Float4{dof.x, 0.0f, 0.899999976f * dof.z, 0.0f}, mid);
    LocalToGlobalChain(skeleton, local, global, end, mid);

    const __m128 a = Load(g[top].t), b = Load(g[mid].t), c = Load(g[end].t), t = Load(goal);
    const __m128 upper = _mm_sub_ps(b, a), lower = _mm_sub_ps(c, b);
    const float la = Length(upper), lb = Length(lower);
    if (la == 0.0f || lb == 0.0f) {
        Store(l[mid].q, qMid0);
        LocalToGlobalChain(skeleton, local, global, end, mid);
        return;
    }
    const float lc = Length(_mm_sub_ps(c, a)), lt = Length(_mm_sub_ps(t, a));
    const float r = ScalarReciprocal(2.0f * la * lb);
    // The law of cosines gives the angle between the bones at mid, now (alpha) and as needed
    // (beta). With both lengths 1 and a goal at 1.414, beta is 90 degrees. A goal out of reach
    // clamps to a cosine of -1, a straight limb.
    const float alpha = std::acos(Clamp((la * la + lb * lb - lc * lc) * r, -1.0f, 1.0f));
    const float beta = std::acos(Clamp((la * la + lb * lb - lt * lt) * r, -1.0f, 1.0f));

    // Bend mid about the limb's plane normal; a straight limb has none and bends about its
    // joint frame's z axis, the axis its bend DoF turns about.
    __m128 normal = Cross(upper, lower);
    if (Length(normal) <= 1e-6f * la * lb)
        normal = Rotate(Normalize(QuaternionMul(Load(g[mid].q), NodePostQ(skeleton, mid))),
                        _mm_setr_ps(0.0f, 0.0f, 1.0f, 0.0f));
    normal = Normalize(normal);
    // Half the change, as a quaternion needs; positive closes the limb. Going from 120 to 90
    // degrees gives 15.
    const float h = 0.5f * (alpha - beta);
    Float4 n;
    Store(n, normal);
    const float sinH = std::sin(h);
    const __m128 bend = _mm_setr_ps(n.x * sinH, n.y * sinH, n.z * sinH, std::cos(h));
    Store(g[mid].q, Normalize(QuaternionMul(bend, Load(g[mid].q))));
    GlobalToLocalChain(skeleton, global, local, mid, mid);

    __m128 q = Load(l[mid].q);
    // q and its negation are the same rotation; matching signs makes the blend take the shorter
    // way.
    if (Scalar(Dot(qMid0, q)) < 0.0f)
        q = Negate(q);
    Store(l[mid].q, Normalize(_mm_add_ps(qMid0, _mm_mul_ps(Splat(weight), _mm_sub_ps(q, qMid0)))));
    // Top must aim with the end where the blended bend really puts it, so the chain is refreshed
    // first.
    LocalToGlobalChain(skeleton, local, global, end, mid);

    const __m128 reached = _mm_sub_ps(Load(g[end].t), a);
    Store(g[top].q, Normalize(QuaternionMul(FromTo(reached, _mm_sub_ps(t, a)), Load(g[top].q))));
    GlobalToLocalChain(skeleton, global, local, top, top);

    // The entry rotation's share of top fades much faster than mid's: at weight 0.5 only 0.0625 of
    // it is left.
    const float k = std::pow(1.0f - weight, 4.0f);
    q = Load(l[top].q);
    __m128 p = qTop0;
    if (Scalar(Dot(p, q)) < 0.0f)
        p = Negate(p);
    Store(l[top].q, Normalize(_mm_add_ps(q, _mm_mul_ps(Splat(k), _mm_sub_ps(p, q)))));
}
