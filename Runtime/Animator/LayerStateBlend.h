// One controller layer's result: the leaves of its current and next state evaluated into slots,
// the slots blended into the layer's values, motion and human pose, the snapshot of a running
// transition kept for when it is interrupted (and played in its place then), and how fast the
// feet of a humanoid move. Evaluation jobs; nothing is allocated.
#pragma once

#include "Runtime/Animator/EvaluationRecords.h"

#include <cstdint>

/// Fills the layer result from the slots; the number of slots filled. `valuesInOutput` says
/// whether the layer's values stand in the output's values already (layer 0, given the output).
int32_t EvaluateLayer(const AnimatorBindingSet& bindingSet, const AvatarEvalInput& input, uint32_t layerIndex,
                      BlendingState& layerResult, AvatarEvalMemory& memory, AvatarEvalWorkspace& workspace,
                      AvatarEvalOutput* output, AnimationSetMemory& setMemory, bool* valuesInOutput);

/// The slots' values into the layer values under the layer mask: a copy of one full-weight slot
/// (none at all when it was sampled into the output, then true), else their blend (in override
/// mode the defaults take the weight missing to 1), or the defaults without slots. The result is
/// then copied into the snapshot when one is given. With the output given, its values stand for
/// slot 0.
bool BlendNodeValues(const ValueArray& defaults, const ValueMask& layerMask, ValueArray** slotValues,
                     const float* weights, uint32_t count, ValueArray& layerValues, ValueArray* snapshotValues,
                     ValueMask* snapshotMask, AvatarEvalOutput* output, bool additive);
/// Copy of one full-weight slot or the blend of the slots, of the groups the flags select; no
/// slots leave the layer motion. The result is then copied into the snapshot when one is given.
void BlendNodeMotions(MotionRecord* const* slotMotions, const float* weights, uint32_t count, MotionRecord& layerMotion,
                      MotionRecord* snapshot, int32_t rootBone, int32_t humanoid, const HumanPoseMask& bodyMask);
void BlendNodeHumanPoses(HumanPose* const* slotPoses, const float* weights, uint32_t count, HumanPose& layerPose,
                         HumanPose* snapshot);

/// Raises the foot speeds (left translation, left rotation, right translation, right rotation) to
/// the fastest of the slots: each foot goal carried back by the slot's root delta and seen from
/// the previous frame's foot. A `deltaTime` of 0 measures nothing.
void AccumulateFootSpeeds(MotionRecord* const* slotMotions, HumanPose* const* slotPoses, uint32_t count,
                          float deltaTime, Float4& footSpeeds);
