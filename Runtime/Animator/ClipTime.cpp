/*
 * Maps normalised playback time to a time inside the clip and samples whole transforms there from
 * the clip's curves. The motion, root and goal samplers differ only in the first slot they hand to
 * SampleTransform, and ComputeClipTime supplies the time.
 */
#include "Runtime/Animator/ClipTime.h"

#include "Runtime/AnimatorCore/Float4Math.h"

#include <cmath>

namespace {
void SampleTransform(xform& out, const ClipMuscleConstant& clip, ClipSampleState& memory, float time,
                     uint32_t firstSlot)
{
    // The starting values form the identity, with 1 as the rotation's w, so a component whose
    // curve index is -1 keeps a neutral value.
    float components[kTransformSlotCount] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    if (const Clip* curves = clip.m_Clip.Get())
        for (uint32_t i = 0; i < kTransformSlotCount; ++i)
        {
            const int32_t curve = clip.m_IndexArray[firstSlot + i];
            if (curve != -1)
                components[i] = SampleClipCurve(*curves, time, memory, uint32_t(curve));
        }
    out.t = Float4{components[0], components[1], components[2], 0.0f};
    // The four rotation curves are sampled separately, so together they need not have unit length.
    float4math::Store(out.q, float4math::Normalize(
                                 _mm_setr_ps(components[3], components[4], components[5], components[6])));
    out.s = Float4{1.0f, 1.0f, 1.0f, 1.0f};
}
} // namespace

// Both outputs are written unconditionally, so callers must pass valid pointers even for values
// they do not need.
float ComputeClipTime(float normalizedTime, float startTime, float stopTime, float cycleOffset, int32_t loop,
                      int32_t reverse, float* outNormalizedTime, float* outCycles)
{
    float cycles = 0.0f;
    // The cycle offset shifts the position only when looping: 2.0 with offset 0.25 gives fraction
    // 0.25 and 2 cycles, while without looping the position is clamped to 1.
    const float fraction = std::modf(normalizedTime + cycleOffset, &cycles);
    float u = normalizedTime < 0.0f ? 0.0f : normalizedTime > 1.0f ? 1.0f : normalizedTime;
    if (loop != 0)
        u = fraction;
    // Reversal comes after wrapping or clamping, so 0.25 becomes 0.75; in a clip from 1 to 3
    // seconds that is 2.5.
    if (reverse != 0)
        u = 1.0f - u;
    *outNormalizedTime = u;
    *outCycles = cycles;
    return startTime + (stopTime - startTime) * u;
}

void SampleClipMotionX(xform& out, const ClipMuscleConstant& clip, ClipSampleState& memory, float time)
{
    SampleTransform(out, clip, memory, time, kMotionTransformSlot);
}

void SampleClipRootX(xform& out, const ClipMuscleConstant& clip, ClipSampleState& memory, float time)
{
    SampleTransform(out, clip, memory, time, kRootTransformSlot);
}

void SampleClipGoalX(xform& out, const ClipMuscleConstant& clip, ClipSampleState& memory, float time, uint32_t goal)
{
    // Each goal occupies one block of transform slots, so goal 1 starts one block after goal 0.
    SampleTransform(out, clip, memory, time, kFirstGoalTransformSlot + kTransformSlotCount * goal);
}

void ComputeClipPreviousRootAndFeet(const ClipMuscleConstant& clip, const LeafClipInput& input, MotionRecord& motion,
                                    ClipSampleState& memory)
{
    float u = 0.0f, cycles = 0.0f;
    // Uses the same offset, loop and reverse settings as ComputeClipRootMotion, so both agree on
    // the previous time.
    const float time = ComputeClipTime(input.previousTime, clip.m_StartTime, clip.m_StopTime,
                                       clip.m_CycleOffset + input.cycleOffset, clip.m_LoopTime, input.reverse, &u,
                                       &cycles);
    SampleClipRootX(motion.m_PrevRootX, clip, memory, time);
    SampleClipGoalX(motion.m_PrevLeftFootX, clip, memory, time, 0);
    SampleClipGoalX(motion.m_PrevRightFootX, clip, memory, time, 1);
}
