// Pose edits on two-bone limbs (upper leg, lower leg, foot; upper arm, forearm, hand): a slight
// stretch near the end of the reach, the bend-and-aim solver that puts the limb's end on a goal,
// and the smallest turn that points a bone's axis where a reference rotation points it. Positions
// are skeleton-space translations with w lanes 0; nothing allocates.
#pragma once

#include "Runtime/AnimatorCore/Skeleton.h"

/// The shortest-arc rotation turning direction `from` onto `to` (four-lane lengths): the
/// identity when either is zero, a half turn about an axis perpendicular to `from` when they are
/// opposite.
__m128 FromTo(__m128 from, __m128 to);

/// Turns `rotation` by the shortest arc that points its bone axis (m_PostQ's x axis) as
/// `reference` points it, keeping its twist; a node without axes leaves it unchanged.
void AlignNodeAxis(const Skeleton& skeleton, const Float4& reference, Float4& rotation, int32_t node);

/// Scales the local translations of mid and end by up to 1 + s as the goal passes (1 − s) of the
/// limb's length; reads the global positions of the three nodes, writes only the local pose.
/// A limb with a zero-length bone is left unchanged.
void StretchLimb(int32_t top, int32_t mid, int32_t end, const Float4& goal, const Float4& stretch,
                 SkeletonPose& local, const SkeletonPose& global);

/// Bends mid and aims top so that end reaches `goal`, blended by `weight` (0 to 1) from the entry
/// rotations. The global transforms of top and of mid's parent must be current; on return the
/// local rotations of top and mid are final and the global pose below top is stale. A limb that
/// is straight bends about mid's joint-frame z axis; one with a zero-length bone is left as it was.
void SolveLimbIK(const Skeleton& skeleton, int32_t top, int32_t mid, int32_t end, const Float4& goal, float weight,
                 SkeletonPose& local, SkeletonPose& global);
