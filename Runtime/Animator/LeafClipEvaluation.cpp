/*
 * Turns the clips a state plays into blend slots, one per usable leaf, each with values, a weight
 * and, where the avatar has them, root motion and a human pose. For each leaf the clip is sampled
 * into one buffer, scattered into the slot's values through the clip's maps, used to complete the
 * motion record, and only then made relative or loop-blended. The sample buffer, the clip mask and
 * the start and stop values are scratch that the next leaf overwrites, so a leaf must be done with
 * them before the loop moves on. The layer mask, the slot count and the playback count instead
 * carry over from leaf to leaf.
 */
#include "Runtime/Animator/LeafClipEvaluation.h"

#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/ClipRootMotion.h"
#include "Runtime/Animator/ClipTime.h"
#include "Runtime/Animator/ControllerConstant.h"
#include "Runtime/Animator/HumanoidClipEvaluation.h"
#include "Runtime/Animator/MuscleClipPose.h"
#include "Runtime/Animator/RootMotionBoneExtraction.h"
#include "Runtime/AnimatorCore/HumanPoseArithmetic.h"
#include "Runtime/AnimatorCore/ValueArrayBlend.h"

#include <cmath>
#include <cstring>

namespace {
// A clip without a map for a kind of value animates none of that kind: -1 is what callers treat as
// unmapped, so they test only the sign. The index is not checked here, so a map must cover every
// index of the value array it serves.
int32_t MapEntry(const int16_t* map, uint32_t i)
{
    return map != nullptr ? map[i] : -1;
}

/// The instance ID at the whole part of the sample (cut towards zero) in the clip's object table:
/// a reference holds until the sample reaches the next entry. `fallback` when the sample is not a
/// number or the entry lies outside the table.
int32_t ObjectReference(const AnimationSetClip& clip, float sample, int32_t stride, int32_t fallback)
{
    const dynamic_array<PPtr<Object>>* table = clip.pptrCurveMapping;
    // The comparisons are negated so that a NaN, for which both are false, takes the fallback.
    // They also run before the cast below, which is only defined for a float whose whole part fits
    // the integer. A sample of -0.5 passes and is cut to entry 0; -1 does not pass.
    if (table == nullptr || stride <= 0 || !(sample > -1.0f) || !(sample < float(table->size())))
        return fallback;
    const uint64_t entry = uint64_t(sample);
    const uint64_t tableBytes = uint64_t(table->size()) * sizeof(PPtr<Object>);
    // The entry is turned into a byte offset with the set's stride, not the element size, so the
    // bytes need a check of their own. With a stride of 4, a sample of 2.7 gives entry 2 and reads
    // bytes 8 to 11.
    const uint64_t at = entry * uint64_t(stride);
    if (at + sizeof(int32_t) > tableBytes)
        return fallback;
    int32_t instanceID = 0;
    // Copying the bytes avoids any demand on the alignment or type of what lies at the offset.
    std::memcpy(&instanceID, reinterpret_cast<const uint8_t*>(table->data()) + at, sizeof(instanceID));
    return instanceID;
}

/// Delta records e to e + n − 1 of the clip, or null when the clip does not hold them all.
const ValueDelta* Deltas(const ClipMuscleConstant& muscle, int32_t e, uint32_t n)
{
    // The sum is taken in 64 bits so that it cannot wrap. With 10 records, e = 7 and n = 3 is
    // accepted (records 7 to 9), while e = 8 and n = 3 gives null.
    if (e < 0 || uint64_t(e) + n > muscle.m_ValueArrayDelta.count)
        return nullptr;
    return muscle.m_ValueArrayDelta.begin() + e;
}

/// A humanoid leaf's pose and motion; an additive layer's pose relative to the clip's first frame,
/// with identity goals and no root motion.
void EvaluateHumanoidLeaf(const ClipMuscleConstant& muscle, const AvatarEvalInput& input, const MotionLeafList& leaves,
                          uint32_t j, const StateOutput& node, bool additive, const float* samples, MotionRecord& motion,
                          HumanPose& pose, AvatarEvalWorkspace& workspace, ClipSampleState& memory)
{
    LeafClipInput leafInput;
    leafInput.time = node.m_StateTime;
    leafInput.previousTime = node.m_PreviousStateTime;
    leafInput.targetTime = input.targetTime;
    leafInput.targetIndex = ClampTargetIndex(input.targetIndex);
    leafInput.reverse = leaves.m_ReverseArray[j] != 0;
    leafInput.mirror = leaves.m_MirrorArray[j] != 0;
    leafInput.cycleOffset = leaves.m_CycleOffsetArray[j];
    // The samples must already hold this clip at the current time. For a layer that is not
    // additive, the pose and motion written here are the final result.
    EvaluateHumanoidClip(muscle, leafInput, samples, motion, pose, memory);
    if (!additive || workspace.referencePose == nullptr)
        return;

    HumanPose& reference = *workspace.referencePose;
    // The start values of the clip serve as the reference pose. It is built in workspace memory
    // that the next additive leaf reuses, so nothing may hold on to it.
    GetHumanPoseFromClipValueDeltas(muscle, muscle.m_ValueArrayDelta.begin(), reference);
    if (muscle.m_Mirror)
        MirrorHumanPose(reference);
    // The reference is in clip space: the root goes back there from the motion frame.
    xform& root = pose.m_RootX;
    // The product would also combine the scales, so the root's own scale is set aside and put back
    // after the multiplication.
    const Float4 scale = root.s;
    root = XformMul(motion.m_MotionX, root);
    root.s = scale;
    // Pose and reference must be in the same space by now, otherwise the difference would contain
    // the motion frame as well.
    SubtractHumanPose(pose, pose, reference);
    for (uint32_t g = 0; g < kHumanGoalCount; ++g)
        pose.m_GoalArray[g].m_X = xform();
    // This has to come last: the root's return to clip space above still needs m_MotionX, which
    // the reset discards.
    InitMotionRecord(motion);
}

/// Reads a looping clip's time at the previous normalised time with the clip's own cycle offset,
/// as the playback entries record it.
float PreviousClipTime(const ClipMuscleConstant& muscle, float previousTime, bool reverse)
{
    // Only the returned time is wanted; the two outputs exist because the call fills them.
    float u = 0.0f, cycles = 0.0f;
    return ComputeClipTime(previousTime, muscle.m_StartTime, muscle.m_StopTime, muscle.m_CycleOffset, muscle.m_LoopTime,
                           reverse, &u, &cycles);
}
} // namespace

void CopyClipSamplesToValues(const ValueArray& defaults, const AnimationSetClip& clip, const float* s,
                             int32_t objectTableStride, ValueArray& target, ValueMask& clipMask)
{
    // Target, defaults and clip mask must have the same layout, since one index is used for all of
    // them.
    Float4* positions = target.m_PositionValues.Get();
    uint8_t* positionMask = clipMask.m_PositionValues.Get();
    for (uint32_t i = 0; i < target.m_PositionCount; ++i)
    {
        const int32_t e = MapEntry(clip.positionMap, i);
        // A map entry is the index of the value's first float in the samples, with the other
        // components right after it. An entry of 6 reads s[6], s[7] and s[8]; a quaternion at 6
        // would read s[9] too.
        positions[i] = e >= 0 ? Float4{s[e], s[e + 1], s[e + 2], 0.0f} : defaults.m_PositionValues.Get()[i];
        // The mask is written for unmapped values as well, so no mark from the previously
        // evaluated clip survives.
        positionMask[i] = e >= 0;
    }
    Float4* quaternions = target.m_QuaternionValues.Get();
    uint8_t* quaternionMask = clipMask.m_QuaternionValues.Get();
    for (uint32_t i = 0; i < target.m_QuaternionCount; ++i)
    {
        const int32_t e = MapEntry(clip.rotationMap, i);
        quaternions[i] = e >= 0 ? Float4{s[e], s[e + 1], s[e + 2], s[e + 3]} : defaults.m_QuaternionValues.Get()[i];
        quaternionMask[i] = e >= 0;
    }
    Float4* scales = target.m_ScaleValues.Get();
    uint8_t* scaleMask = clipMask.m_ScaleValues.Get();
    for (uint32_t i = 0; i < target.m_ScaleCount; ++i)
    {
        const int32_t e = MapEntry(clip.scaleMap, i);
        scales[i] = e >= 0 ? Float4{s[e], s[e + 1], s[e + 2], 1.0f} : defaults.m_ScaleValues.Get()[i];
        scaleMask[i] = e >= 0;
    }
    float* floats = target.m_FloatValues.Get();
    uint8_t* floatMask = clipMask.m_FloatValues.Get();
    for (uint32_t i = 0; i < target.m_FloatCount; ++i)
    {
        const int32_t e = MapEntry(clip.floatMap, i);
        // A float takes up a single sample, so its entry is used as it is.
        floats[i] = e >= 0 ? s[e] : defaults.m_FloatValues.Get()[i];
        floatMask[i] = e >= 0;
    }
    int32_t* ints = target.m_IntValues.Get();
    uint8_t* intMask = clipMask.m_IntValues.Get();
    for (uint32_t i = 0; i < target.m_IntCount; ++i)
    {
        const int32_t e = MapEntry(clip.objectReferenceMap, i);
        // The default serves two cases: the clip has no reference curve for this value, or its
        // sample points outside the object table. The mask is set in the second case too, because
        // it records that a curve exists, not that the lookup worked.
        const int32_t fallback = defaults.m_IntValues.Get()[i];
        // A sample is a float from clip data: looked up inside the table only.
        ints[i] = e >= 0 ? ObjectReference(clip, s[e], objectTableStride, fallback) : fallback;
        intMask[i] = e >= 0;
    }
}

void LoadClipValueDeltas(const ClipMuscleConstant& muscle, const AnimationSetClip& clip, const ValueArray& defaults,
                         const ValueMask& clipMask, ValueArray& startValues, ValueArray& stopValues)
{
    // Values the clip does not animate, and records a damaged clip lacks, take the defaults.
    for (uint32_t i = 0; i < startValues.m_PositionCount; ++i)
    {
        // The map entry that locates a value in the samples also locates its delta records, one
        // record per component. The clip mask must therefore come from a CopyClipSamplesToValues
        // call for this same clip.
        const ValueDelta* d = clipMask.m_PositionValues.Get()[i] ? Deltas(muscle, MapEntry(clip.positionMap, i), 3) : nullptr;
        const Float4& fallback = defaults.m_PositionValues.Get()[i];
        startValues.m_PositionValues.Get()[i] = d ? Float4{d[0].m_Start, d[1].m_Start, d[2].m_Start, 0.0f} : fallback;
        stopValues.m_PositionValues.Get()[i] = d ? Float4{d[0].m_Stop, d[1].m_Stop, d[2].m_Stop, 0.0f} : fallback;
    }
    for (uint32_t i = 0; i < startValues.m_QuaternionCount; ++i)
    {
        // A quaternion needs four consecutive records. If even one is missing the whole value
        // falls back, so a rotation is never put together from clip and default components.
        const ValueDelta* d =
            clipMask.m_QuaternionValues.Get()[i] ? Deltas(muscle, MapEntry(clip.rotationMap, i), 4) : nullptr;
        const Float4& fallback = defaults.m_QuaternionValues.Get()[i];
        startValues.m_QuaternionValues.Get()[i] =
            d ? Float4{d[0].m_Start, d[1].m_Start, d[2].m_Start, d[3].m_Start} : fallback;
        stopValues.m_QuaternionValues.Get()[i] = d ? Float4{d[0].m_Stop, d[1].m_Stop, d[2].m_Stop, d[3].m_Stop} : fallback;
    }
    for (uint32_t i = 0; i < startValues.m_ScaleCount; ++i)
    {
        const ValueDelta* d = clipMask.m_ScaleValues.Get()[i] ? Deltas(muscle, MapEntry(clip.scaleMap, i), 3) : nullptr;
        const Float4& fallback = defaults.m_ScaleValues.Get()[i];
        startValues.m_ScaleValues.Get()[i] = d ? Float4{d[0].m_Start, d[1].m_Start, d[2].m_Start, 0.0f} : fallback;
        stopValues.m_ScaleValues.Get()[i] = d ? Float4{d[0].m_Stop, d[1].m_Stop, d[2].m_Stop, 0.0f} : fallback;
    }
    for (uint32_t i = 0; i < startValues.m_FloatCount; ++i)
    {
        const ValueDelta* d = clipMask.m_FloatValues.Get()[i] ? Deltas(muscle, MapEntry(clip.floatMap, i), 1) : nullptr;
        const float fallback = defaults.m_FloatValues.Get()[i];
        // Start and stop always fall back together, so the difference between them is zero for a
        // value without records.
        startValues.m_FloatValues.Get()[i] = d ? d->m_Start : fallback;
        stopValues.m_FloatValues.Get()[i] = d ? d->m_Stop : fallback;
    }
}

void EvaluateLeafSet(const AnimatorBindingSet& bindingSet, const AvatarEvalInput& input, uint32_t layerIndex,
                     bool additive, int32_t side, int32_t* slotCount, AvatarEvalWorkspace& workspace,
                     AvatarEvalOutput* output, AnimationSetMemory& setMemory, float* weights, float sideWeight)
{
    const AvatarConstant& avatar = *bindingSet.avatar;
    const AnimationSet& set = *bindingSet.animationSet;
    ControllerEvalWorkspace& controller = *workspace.controllerWorkspace;
    const bool humanoid = AvatarConstantIsHuman(avatar);
    const bool rootBone = avatar.m_RootMotionBoneIndex != -1;
    // An avatar that is neither humanoid nor has a root-motion bone gets no motion at all, and its
    // motion records are left untouched.
    const bool evaluateMotion = humanoid || rootBone;
    // Generic root motion comes out of the root-motion bone in layers that are not additive.
    const bool extractsRootBone = !humanoid && rootBone && !additive;

    const LayerConstant* layer = bindingSet.controller->m_LayerArray[layerIndex].Get();
    // A layer without a usable state machine adds no slots, and the caller's slot count stays as
    // it was.
    if (layer == nullptr || layer->m_StateMachineIndex == kNoStateMachine ||
        layer->m_StateMachineIndex >= controller.stateMachineCount)
        return;
    const StateMachineOutput* machineOutput = controller.stateMachineOutputs[layer->m_StateMachineIndex];
    const uint32_t motionSet = layer->m_StateMachineMotionSetIndex;
    // The layer's motion set picks the leaf list inside the state, so it has to exist in the
    // machine's output before it is used as an index below.
    if (machineOutput == nullptr || motionSet >= machineOutput->m_MotionSetCount)
        return;
    // Any side other than kCurrentStateSide is read as the next state.
    const StateOutput& node = side == kCurrentStateSide ? machineOutput->m_CurrentState : machineOutput->m_NextState;
    const MotionLeafList& leaves = node.m_MotionLeafLists[motionSet];
    BlendNodeSlots& slots = *controller.nodeSlots;
    float* samples = setMemory.clipOutput->m_Values;

    for (uint32_t j = 0; j < leaves.m_Count; ++j)
    {
        // The count is read afresh for each leaf and raised only at the end of the loop body. A
        // skipped leaf therefore leaves no gap: if leaf 0 fills slot 2 and leaf 1 is skipped, leaf
        // 2 fills slot 3.
        const int32_t n = *slotCount;
        // Never past the slots made with the binding.
        if (n < 0 || uint32_t(n) >= slots.count)
            return;
        const int32_t k = leaves.m_ClipIndexArray[j];
        // The clip index has to fit both the set's clips and this animator's memories, as the two
        // arrays are indexed alike. A bad index skips just this leaf, whereas running out of slots
        // ends the loop.
        if (k < 0 || uint32_t(k) >= set.clipCount || uint32_t(k) >= setMemory.clipCount)
            continue;
        const AnimationSetClip& clip = set.clipBindings[k];
        const ClipMuscleConstant* muscle = clip.muscleClip;
        ClipSampleState* memory = setMemory.clipMemories[k];
        if (muscle == nullptr || muscle->m_Clip.IsNull() || memory == nullptr)
            continue;
        const bool reverse = leaves.m_ReverseArray[j] != 0;
        MotionRecord* motion = evaluateMotion && slots.motions != nullptr ? slots.motions[n] : nullptr;

        // This part depends on the clip and the state's times, not on the sample buffer, so it can
        // run before the clip is sampled. What needs the samples is added to the same record
        // further down.
        if (motion != nullptr)
        {
            LeafClipInput leafInput;
            leafInput.time = node.m_StateTime;
            leafInput.previousTime = node.m_PreviousStateTime;
            leafInput.reverse = reverse;
            leafInput.mirror = leaves.m_MirrorArray[j] != 0;
            leafInput.cycleOffset = leaves.m_CycleOffsetArray[j];
            if (humanoid)
                ComputeClipPreviousRootAndFeet(*muscle, leafInput, *motion, *memory);
            else
                ComputeClipRootMotion(*muscle, leafInput, *motion, *memory);
        }

        ValueArray& target = output != nullptr && n == 0 ? *output->values : *slots.values[n];
        float u = 0.0f, cycles = 0.0f;
        // The leaf's cycle offset is added to the clip's own. The u from this call is kept for the
        // loop blend below; cycles is not used.
        const float clipTime =
            ComputeClipTime(node.m_StateTime, muscle->m_StartTime, muscle->m_StopTime,
                            muscle->m_CycleOffset + leaves.m_CycleOffsetArray[j], muscle->m_LoopTime, reverse, &u, &cycles);
        // Fills the shared buffer that the scatter below and the humanoid evaluation read, so it
        // has to precede both.
        SampleClip(*muscle->m_Clip, clipTime, *memory, samples);
        CopyClipSamplesToValues(*bindingSet.defaultValues, clip, samples, set.objectTableStride, target,
                                *controller.clipMask);
        // The clip mask describes this leaf only; the layer mask gathers the values that at least
        // one leaf animates.
        OrValueMask(*controller.layerMask, *controller.clipMask);

        const bool loopBlend = muscle->m_LoopTime && muscle->m_LoopBlend;
        // The root-bone extraction reads the start and stop values too: loaded for it as well, so
        // that it never works on another clip's.
        if (additive || loopBlend || extractsRootBone)
            LoadClipValueDeltas(*muscle, clip, *bindingSet.defaultValues, *controller.clipMask,
                                *controller.clipStartValues, *controller.clipStopValues);

        // Runs while the target still holds plain sampled values, since the adjustments at the end
        // of the loop would change what the root-bone extraction and the gravity weight read.
        if (motion != nullptr)
        {
            if (humanoid)
            {
                if (slots.humanPoses != nullptr)
                    EvaluateHumanoidLeaf(*muscle, input, leaves, j, node, additive, samples, *motion,
                                         *slots.humanPoses[n], workspace, *memory);
            }
            else if (additive)
                InitMotionRecord(*motion);
            else
                ExtractRootMotionBone(bindingSet, *motion, target, workspace);
            // A gravity curve in the clip decides the weight. Without one it is 1 when the clip's
            // vertical loop blend is on and 0 otherwise. It is set after the branches above
            // because those of an additive layer reset the record.
            const int32_t gravity = set.gravityWeightIndex;
            if (gravity >= 0 && uint32_t(gravity) < target.m_FloatCount &&
                controller.clipMask->m_FloatValues.Get()[gravity])
                motion->m_GravityWeight = target.m_FloatValues.Get()[gravity];
            else
                motion->m_GravityWeight = muscle->m_LoopBlendPositionY ? 1.0f : 0.0f;
        }

        // An additive leaf contributes its difference from the clip's start values. A float that
        // starts at 2 and is sampled at 5 is meant to add 3.
        if (additive)
            MakeValueArrayRelative(*controller.clipStartValues, target, *controller.clipMask);
        if (loopBlend)
            AddValueArrayDifference(*controller.clipStartValues, *controller.clipStopValues, target, u,
                                    *controller.clipMask);

        // A leaf of weight 0.5 in a side of weight 0.4 enters the slot blend with 0.2.
        weights[n] = leaves.m_WeightArray[j] * sideWeight;
        // A full playback list drops only the entry: the leaf still fills its slot and takes part
        // in the blend.
        if (controller.playbackCount < controller.playbackCapacity)
        {
            ClipPlaybackEntry& entry = controller.playbackEntries[controller.playbackCount++];
            entry.clip = clip.listIndex;
            entry.layerIndex = int32_t(layerIndex);
            entry.weight = weights[n];
            entry.previousClipTime = PreviousClipTime(*muscle, node.m_PreviousStateTime, reverse);
            entry.clipTime = clipTime;
            entry.reverse = reverse;
        }
        *slotCount = n + 1;
    }
}
