// Local poses (each node in its parent's space) to global ones (each in the root's space) and
// back, for a whole skeleton or for a node and its ancestors up to a stop node. A stop of -1, or
// of a node that is not an ancestor, runs to the root. The rotation variants touch q alone.
#pragma once

#include "Runtime/AnimatorCore/Skeleton.h"

/// Node 0 copied, every other node under its parent's global transform.
void LocalToGlobalPose(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
/// Recomputes the node and its ancestors up to and including stop, from stop's parent's global
/// transform.
void LocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                        int32_t stop);
void LocalToGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                int32_t node, int32_t stop);
/// The node and its ancestors up to and including stop, each from its parent's global transform.
void GlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                        int32_t stop);
void GlobalToLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                int32_t node, int32_t stop);
