// Writing an animator's evaluated values into its scene through its bindings: properties and
// object references, transform channels bound by path, the transforms bound to the avatar
// skeleton, the exposed transforms of an optimised hierarchy and the animator's own transform,
// with the change notifications batched per component and per transform tree; and the output
// skeleton pose of an optimised hierarchy filled from the values.
//
// WriteTransformValues, WriteSkeletonPoseToTransforms, FillSkeletonPoseFromValues and
// InvalidateGenericTransformsOffMainThread run in the animator's output job on a worker thread:
// they write only the animator's own transforms and poses and notify nothing. Everything else runs on the main thread once the jobs are waited for.
#pragma once

#include "Runtime/Animator/AnimatorBindings.h"

#include <cstdint>

class Transform;

/// Each bound float and Boolean in order; a component whose fields were written hears
/// AwakeAfterLoad(16) once per run of writes to it.
void ApplyFloatValues(const AnimatorGenericBindings& bindings, const ValueArray& values);
void ApplyObjectReferenceValues(const AnimatorGenericBindings& bindings, const ValueArray& values);

/// The bound transform channels except those of `skip` (the animator's own transform); a binding
/// without target still takes its slot. Rotations are written normalised.
void WriteTransformValues(const AnimatorGenericBindings& bindings, const ValueArray& values, const Transform* skip);
/// Position and rotation of every bound node but node 0, the skeleton's root.
void WriteSkeletonPoseToTransforms(const AvatarTransformBindings& bindings, const SkeletonPose& localPose);
/// World position and rotation of every exposed transform, from its node of the global pose.
void WriteGlobalPoseToExposedTransforms(const AvatarTransformBindings& bindings, const SkeletonPose& globalPose);

bool HasRootTransformBindings(const AnimatorGenericBindings& bindings);
/// The root's bound channels, then one notification of what was written.
void WriteRootTransformValues(const AnimatorGenericBindings& bindings, const ValueArray& values, Transform& root);

/// The generic bindings' change flags to the root's children (or the root), then the avatar's
/// flags that were not sent yet.
void SendGenericTransformChanged(Transform& root, const AnimatorGenericBindings& generic,
                                 const AvatarTransformBindings& avatar, bool childrenOnly);
/// For the output job: the cache invalidation SendGenericTransformChanged (children only) makes,
/// sending nothing. False when SendGenericTransformChanged must still follow on the main thread:
/// a transform there handles the change message, belongs to a nested animator or is not loaded yet.
bool InvalidateGenericTransformsOffMainThread(Transform& root, const AnimatorGenericBindings& generic,
                                              const AvatarTransformBindings& avatar);
/// The avatar bindings' change flags within `mask`, when any, sent the same way.
void SendAvatarTransformChanged(Transform& root, const AvatarTransformBindings& avatar, bool childrenOnly,
                                uint32_t mask);

/// Nodes from `firstNode` on that are no human node (-1 in `humanNodes`, or every node without a
/// list) take their channels from the value slots the map names, or from the default pose.
void FillSkeletonPoseFromValues(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
                                const SkeletonNodeValueMap& map, SkeletonPose& pose, const int32_t* humanNodes,
                                uint32_t firstNode);
