// Evaluation of the leaves one side of a layer's state plays: each leaf clip's local time, its
// samples scattered into a slot's values through the clip's value maps, the additive and
// loop-blend adjustments, its generic root motion taken out of the root-motion bone or its humanoid
// pose and motion, and a playback entry for the clip's events. Evaluation jobs; nothing is allocated.
#pragma once

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animator/AnimationSet.h"
#include "Runtime/Animator/EvaluationRecords.h"

#include <cstdint>

/// The side of a state machine's output a leaf set is taken from.
enum LeafSetSide : int32_t { kNextStateSide = 0, kCurrentStateSide = 1 };

/// Evaluates every leaf of layer `layerIndex`'s side into the slots from `*slotCount` on, raising
/// it by one per evaluated leaf; weights[n] of each is the leaf weight times `sideWeight`. The
/// first leaf of layer 0 (slot 0 with `output` given) is written straight into the output's
/// values. Leaves whose clip has no muscle clip fill no slot.
void EvaluateLeafSet(const AnimatorBindingSet& bindingSet, const AvatarEvalInput& input, uint32_t layerIndex,
                     bool additive, int32_t side, int32_t* slotCount, AvatarEvalWorkspace& workspace,
                     AvatarEvalOutput* output, AnimationSetMemory& setMemory, float* weights, float sideWeight);

/// Each value of `target` from the samples where the clip's map names a curve, else its default;
/// `clipMask` marks the first. An object reference takes the instance ID at the whole part of its
/// sample in the clip's object table, or the default when that lies outside the table. Bools stay.
void CopyClipSamplesToValues(const ValueArray& defaults, const AnimationSetClip& clip, const float* samples,
                             int32_t objectTableStride, ValueArray& target, ValueMask& clipMask);

/// The clip's start and stop value of every value `clipMask` marks, the defaults for the others,
/// so that nothing of another clip remains. Object references get none.
void LoadClipValueDeltas(const ClipMuscleConstant& muscle, const AnimationSetClip& clip, const ValueArray& defaults,
                         const ValueMask& clipMask, ValueArray& startValues, ValueArray& stopValues);
