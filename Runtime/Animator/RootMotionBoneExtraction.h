// Takes a clip's generic root motion back out of the animated values of the avatar's root-motion
// bone, so that the bone, carried by the moving object, stays where the clip put it instead of
// moving twice. Works on the chain from the avatar's root to the bone (the avatar's root-motion
// skeleton). Evaluation jobs; nothing is allocated.
#pragma once

#include "Runtime/Animator/EvaluationRecords.h"

/// The start, stop and current motion transforms of the leaf's record against the clip's start
/// values, its stop values and the leaf's values, in that order.
void ExtractRootMotionBone(const AnimatorBindingSet& bindingSet, const MotionRecord& motion, ValueArray& values,
                           AvatarEvalWorkspace& workspace);

/// The values of the chain's bone re-expressed under the root transform X.
void ExtractRootMotionBoneX(const AnimatorBindingSet& bindingSet, const xform& rootX, ValueArray& values,
                            SkeletonPose& local, SkeletonPose& global);

/// Local transforms of `start` and its ancestors below `stop` (exclusive) from the values where the
/// node's avatar-skeleton node has a value slot, else from that node's default pose.
void GatherChainLocalPose(const Skeleton& chain, const SkeletonPose& defaultPose, const ValueArray& values,
                          const SkeletonNodeValueMap* valueMap, const int32_t* chainIndices, SkeletonPose& pose,
                          int32_t start, int32_t stop);
/// The reverse of the gather: each part with a value slot written into the values.
void ScatterChainLocalPose(const Skeleton& chain, const SkeletonPose& pose, const SkeletonNodeValueMap* valueMap,
                           const int32_t* chainIndices, ValueArray& values, int32_t start, int32_t stop);
