/*
 * Fills a human pose by looking up each component's curve index in the clip's slot table and
 * asking a value source for that curve. The traversal is written once, as templates over the
 * source, so sampled values and stored start values share one slot layout and the same fallbacks.
 * Pose fields that the traversal does not reach keep what the caller had in them.
 */
#include "Runtime/Animator/MuscleClipPose.h"

#include "Runtime/Animator/ClipTime.h"
#include "Runtime/AnimatorCore/Float4Math.h"

using namespace float4math;

namespace {
/// Reads curve values by curve index: from a sample buffer, or the start of value deltas.
struct SampleValues {
    const float* samples;
    // Unchecked: the buffer must reach the highest curve index the clip's slots name.
    float operator()(int32_t curve) const { return samples[curve]; }
    bool Has(int32_t curve) const { return curve >= 0; }
};

// The bound in Has makes a curve index at or past `count` read as missing instead of running off
// the records.
struct DeltaStartValues {
    const ValueDelta* deltas;
    uint32_t count;
    float operator()(int32_t curve) const { return deltas[curve].m_Start; }
    bool Has(int32_t curve) const { return curve >= 0 && uint32_t(curve) < count; }
};

template <class Values>
float Slot(const ClipMuscleConstant& clip, const Values& values, uint32_t slot, float fallback)
{
    // A table entry of 7 reads curve 7; an entry of -1 fails Has and gives the fallback.
    const int32_t curve = clip.m_IndexArray[slot];
    return values.Has(curve) ? values(curve) : fallback;
}

/// Translation and rotation from seven slots; the rotation normalised, the rest of `x` kept.
template <class Values>
void ReadTransform(const ClipMuscleConstant& clip, const Values& values, uint32_t first, xform& x)
{
    x.t = Float4{Slot(clip, values, first, 0.0f), Slot(clip, values, first + 1, 0.0f),
                 Slot(clip, values, first + 2, 0.0f), 0.0f};
    // The fallback of 1 for w turns four missing curves into (0, 0, 0, 1), the identity; all zeros
    // would have no direction to normalise.
    Store(x.q, Normalize(_mm_setr_ps(Slot(clip, values, first + 3, 0.0f), Slot(clip, values, first + 4, 0.0f),
                                     Slot(clip, values, first + 5, 0.0f), Slot(clip, values, first + 6, 1.0f))));
}

template <class Values>
void ReadPose(const ClipMuscleConstant& clip, const Values& values, HumanPose& pose)
{
    ReadTransform(clip, values, kRootTransformSlot, pose.m_RootX);
    // ReadTransform leaves the scale alone, so the root's is set here.
    pose.m_RootX.s = Float4{1.0f, 1.0f, 1.0f, 1.0f};
    for (uint32_t g = 0; g < kHumanGoalCount; ++g)
        ReadTransform(clip, values, kFirstGoalTransformSlot + kTransformSlotCount * g, pose.m_GoalArray[g].m_X);
    for (uint32_t i = 0; i < kBodyDoFCount; ++i)
        pose.m_DoFArray[i] = Slot(clip, values, kFirstBodyMuscleSlot + i, 0.0f);
    for (uint32_t i = 0; i < kHandDoFCount; ++i)
    {
        // Finger muscle 3 comes from slot 97 for the left hand and slot 117 for the right.
        pose.m_LeftHandPose.m_DoFArray[i] = Slot(clip, values, kFirstLeftFingerSlot + i, 0.0f);
        pose.m_RightHandPose.m_DoFArray[i] = Slot(clip, values, kFirstRightFingerSlot + i, 0.0f);
    }
}
} // namespace

void HumanPoseFromClipValues(const ClipMuscleConstant& clip, const float* samples, HumanPose& pose)
{
    ReadPose(clip, SampleValues{samples}, pose);
}

void HumanPoseFromClipValueDeltas(const ClipMuscleConstant& clip, const ValueDelta* deltas, HumanPose& pose)
{
    // Null deltas get a count of 0, so no record is read and each slot takes its fallback.
    ReadPose(clip, DeltaStartValues{deltas, deltas != nullptr ? clip.m_ValueArrayDelta.count : 0u}, pose);
}

void GetHumanPoseFromClipValues(const ClipMuscleConstant& clip, const float* samples, HumanPose& pose)
{
    HumanPoseFromClipValues(clip, samples, pose);
}

void GetHumanPoseFromClipValueDeltas(const ClipMuscleConstant& clip, const ValueDelta* deltas, HumanPose& pose)
{
    HumanPoseFromClipValueDeltas(clip, deltas, pose);
}

bool ClipHasMotionCurves(const ClipMuscleConstant& clip)
{
    // One curve among the slots is enough; -1 marks a slot without one.
    for (uint32_t i = 0; i < kTransformSlotCount; ++i)
        if (clip.m_IndexArray[kMotionTransformSlot + i] != -1)
            return true;
    return false;
}

uint32_t ClipCurveCount(const ClipMuscleConstant& clip)
{
    const Clip* curves = clip.m_Clip.Get();
    return curves != nullptr ? GetClipCurveCount(*curves) : 0u;
}
