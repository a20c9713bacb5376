/*
 * Turns a clip's motion curves into the transform step between the previous and the current time.
 * ComputeClipRootMotion samples both times, puts them and the clip's start and stop through the
 * same bake options in MotionTransform, and takes the difference with Delta. When a looping clip
 * has wrapped, Compose joins the part on one side of the seam to the part on the other. Rotations
 * are reduced to a turn about y along the way.
 */
#include "Runtime/Animator/ClipRootMotion.h"

#include "Runtime/AnimatorCore/Float4Math.h"
#include "Runtime/Core/Math/MathUtility.h"

#include <cfloat>
#include <cmath>

using namespace float4math;

namespace {
// Just under half of pi, so that the tangent of a clamped half angle stays finite.
const float kHalfTurnLimit = 1.5707954f;

float ReciprocalSqrtOf(float x)
{
    return _mm_cvtss_f32(ReciprocalSqrt(_mm_set_ss(x)));
}

/// The rotation about y by the angle whose tangent of the half angle is `y / w`: (0, y, 0, w)
/// normalised, w made non-negative.
Float4 YRotationFromHalfTangent(float y, float w)
{
    // Negating both parts gives the same rotation, so the sign can be moved out of w.
    const float sign = w < 0.0f ? -1.0f : 1.0f;
    y *= sign;
    w *= sign;
    const float length = y * y + w * w;
    // Written as a negated comparison so that a NaN length gives the identity as well as one too
    // small to divide by.
    if (!(length >= FLT_MIN))
        return Float4{0.0f, 0.0f, 0.0f, 1.0f};
    const float scale = ReciprocalSqrtOf(length);
    return Float4{0.0f, y * scale, 0.0f, w * scale};
}

/// The rotation about y with the angle of r, its w never negative.
__m128 YRotation(__m128 q)
{
    Float4 r;
    Store(r, q);
    // A half turn about y has w 0 and comes out as nearly (0, 1, 0, 0). With y also 0 the result
    // is the identity.
    const float w = r.w == 0.0f ? 1e-6f : r.w;
    return Load(YRotationFromHalfTangent(r.y, w));
}

/// The motion transform of X under the clip's bake options.
xform MotionTransform(const ClipMuscleConstant& clip, const xform& x, __m128 offset)
{
    // The order matters: the loop-blend options first replace a channel with the start's, then the
    // keep-original options subtract the start's. With both set for y, a start height of 1.2
    // cancels to 0 and only m_Level remains.
    const xform& start = clip.m_MotionStartX;
    xform m = x;
    if (clip.m_LoopBlendOrientation)
        m.q = start.q;
    if (clip.m_LoopBlendPositionY)
        m.t.y = start.t.y;
    if (clip.m_LoopBlendPositionXZ)
    {
        m.t.x = start.t.x;
        m.t.z = start.t.z;
    }
    __m128 heading = HeadingRotation(Load(m.q));
    // The heading is measured from the start's heading, so the start itself gets heading 0 before
    // the offset is applied.
    if (clip.m_KeepOriginalOrientation)
        heading = QuaternionMul(heading, Conjugate(HeadingRotation(Load(start.q))));
    // Only the heading and the offset go into the result; the tilt of the sampled rotation is
    // dropped.
    Store(m.q, Normalize(QuaternionMul(heading, offset)));
    if (clip.m_KeepOriginalPositionY)
        m.t.y -= start.t.y;
    if (clip.m_KeepOriginalPositionXZ)
    {
        m.t.x -= start.t.x;
        m.t.z -= start.t.z;
    }
    m.t.y += clip.m_Level;
    return m;
}

/// B seen from A, turning about y only; translation w 0, scale 1.
xform Delta(const xform& a, const xform& b)
{
    const __m128 inverse = Conjugate(Load(a.q));
    xform d;
    Store(d.t, Rotate(inverse, _mm_sub_ps(Load(b.t), Load(a.t))));
    d.t.w = 0.0f;
    Store(d.q, YRotation(QuaternionMul(inverse, Load(b.q))));
    return d;
}

/// B placed after A, with A's scale.
xform Compose(const xform& a, const xform& b)
{
    const __m128 aq = Load(a.q);
    xform c;
    Store(c.t, _mm_add_ps(Load(a.t), Rotate(aq, _mm_mul_ps(Load(a.s), Load(b.t)))));
    Store(c.q, QuaternionMul(aq, Load(b.q)));
    c.s = a.s;
    return c;
}
} // namespace

__m128 HeadingRotation(__m128 q)
{
    Float4 r;
    Store(r, q);
    // This is where q takes the y axis: the identity gives (0, 1, 0).
    const Float4 v{2.0f * (r.x * r.y - r.z * r.w), 2.0f * (r.w * r.w + r.y * r.y) - 1.0f,
                   2.0f * (r.x * r.w + r.y * r.z), 0.0f};
    const float lengthSquared = v.x * v.x + v.y * v.y + v.z * v.z;
    const float length = lengthSquared > 0.0f ? std::sqrt(lengthSquared) : 0.0f;
    Float4 untilted;
    // The left factor is the unnormalised shortest rotation from v to y: their cross product, with
    // the dot product plus the length as w. When v points straight down all its parts are 0, and
    // the norm test below returns the identity.
    Store(untilted, QuaternionMul(_mm_setr_ps(-v.z, 0.0f, v.x, v.y + length), q));
    const float norm = untilted.y * untilted.y + untilted.w * untilted.w;
    if (!(norm >= FLT_MIN))
        return QuaternionIdentity();
    const float scale = ReciprocalSqrtOf(norm);
    return _mm_setr_ps(0.0f, untilted.y * scale, 0.0f, untilted.w * scale);
}

__m128 OrientationOffsetRotation(const ClipMuscleConstant& clip)
{
    // An offset of 90 degrees gives a half angle of about 0.785 with tangent 1, hence (0, 0.707,
    // 0, 0.707). At 180 degrees the clamp takes effect.
    float half = clip.m_OrientationOffsetY * kDegreesToRadians * 0.5f;
    half = half < -kHalfTurnLimit ? -kHalfTurnLimit : half > kHalfTurnLimit ? kHalfTurnLimit : half;
    const float tangent = std::tan(half);
    const float scale = ReciprocalSqrtOf(1.0f + tangent * tangent);
    return _mm_setr_ps(0.0f, tangent * scale, 0.0f, scale);
}

void ClearFrozenPositionChannels(const ClipMuscleConstant& clip, Float4& translation)
{
    if (clip.m_LoopBlendPositionY)
        translation.y = 0.0f;
    if (clip.m_LoopBlendPositionXZ)
    {
        translation.x = 0.0f;
        translation.z = 0.0f;
    }
}

void ComputeClipRootMotion(const ClipMuscleConstant& clip, const LeafClipInput& input, MotionRecord& motion,
                           ClipSampleState& memory)
{
    // Reset before the curve test, so a clip without motion curves does not leave an earlier step
    // in the record.
    motion.m_DX = xform();
    motion.m_MotionX = xform();
    if (clip.m_IndexArray[kMotionTransformSlot] == -1)
        return;

    const float cycle = clip.m_CycleOffset + input.cycleOffset;
    float previousU = 0.0f, currentU = 0.0f, cycles = 0.0f;
    const float previousTime = ComputeClipTime(input.previousTime, clip.m_StartTime, clip.m_StopTime, cycle,
                                               clip.m_LoopTime, input.reverse, &previousU, &cycles);
    const float currentTime = ComputeClipTime(input.time, clip.m_StartTime, clip.m_StopTime, cycle, clip.m_LoopTime,
                                              input.reverse, &currentU, &cycles);
    xform previousX, currentX;
    SampleClipMotionX(previousX, clip, memory, previousTime);
    SampleClipMotionX(currentX, clip, memory, currentTime);

    const __m128 offset = OrientationOffsetRotation(clip);
    // Start and stop are baked like the samples, since the wrapped cases below combine all four.
    const xform start = MotionTransform(clip, clip.m_MotionStartX, offset);
    const xform stop = MotionTransform(clip, clip.m_MotionStopX, offset);
    const xform previous = MotionTransform(clip, previousX, offset);
    const xform current = MotionTransform(clip, currentX, offset);
    motion.m_MotionStartX = start;
    motion.m_MotionStopX = stop;
    motion.m_MotionX = current;

    xform delta;
    if (!clip.m_LoopTime)
    {
        // Equal times leave the step an exact identity, free of rounding from Delta.
        if (input.previousTime != input.time)
            delta = Delta(previous, current);
    }
    else
    {
        // The positions lie within one cycle, so a jump of more than half a cycle is read as a
        // wrap. From 0.9 to 0.1 is a forward wrap: 0.9 to the stop, then the start to 0.1. From
        // 0.9 to 0.6 is plain backward motion. A real step longer than half a cycle is therefore
        // taken the other way round.
        const float distance = std::fabs(currentU - previousU);
        if (distance <= 0.5f)
        {
            if (currentU != previousU)
                delta = Delta(previous, current);
        }
        else if (currentU < previousU)
            // Wrapped forwards past the stop: to the stop, then from the start on.
            delta = Delta(previous, Compose(stop, Delta(start, current)));
        else
            // Wrapped backwards past the start.
            delta = Delta(previous, Compose(start, Delta(stop, current)));
    }
    Store(delta.q, Normalize(YRotation(Load(delta.q))));
    delta.t.w = 0.0f;
    // The step is accumulated into the avatar's transform evaluation after evaluation, so it must
    // carry no scale.
    delta.s = Float4{1.0f, 1.0f, 1.0f, 1.0f};

    ClearFrozenPositionChannels(clip, delta.t);
    if (clip.m_LoopBlendOrientation)
        delta.q = Float4{0.0f, 0.0f, 0.0f, 1.0f};
    motion.m_DX = delta;
}
