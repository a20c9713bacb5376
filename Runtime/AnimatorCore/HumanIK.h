// The humanoid IK and look-at pass, the last correction to an evaluated human skeleton pose: the
// spine, chest, neck, head and eyes turned towards the look-at target, then the four limb ends
// pulled to their goals, positions before rotations. Works in skeleton space on caller-owned
// poses, refreshing only the chains it changes; allocates nothing. Nodes without axes read an
// identity m_PostQ, and targets on the points they are measured from give finite poses.
#pragma once

#include "Runtime/AnimatorCore/Human.h"

/// The human bones of each goal's limb (the goal's bone is the limb's end), goals in the order
/// left foot, right foot, left hand, right hand.
struct LimbGoalBoneSet {
    HumanBone top;
    HumanBone mid;
    HumanBone end;
};
extern const LimbGoalBoneSet LimbGoalBones[kHumanGoalCount];

/// Reads the look-at and goal weights of `pose`; writes rotations (and, through the limb solvers,
/// mid and end translations) of the local pose and the chains it refreshes of the global pose,
/// which must match the local pose on entry and is left partly stale. `workspace` is scratch.
void ApplyHumanIK(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                  SkeletonPose& workspace);

/// The rotation turning the point at distance |target − eye| along the bone's looking direction
/// (axis-frame rotation `axisFrame` applied to `axis`) about `pivot` onto the target, its vector
/// part scaled by weight.z.
void AimBoneRotation(Float4& out, const Float4& pivot, const Float4& eye, const Float4& axisFrame, const Float4& axis,
                     const Float4& target, const Float4& weight);

/// The goal's end bone gets the skeleton-space rotation r as its local rotation under its parent's
/// global rotation, then its twist moves into the mid bone. The global pose is not changed.
void SetLimbEndRotation(const Human& human, const Float4& r, uint32_t goal, SkeletonPose& local,
                        const SkeletonPose& global, SkeletonPose& workspace);

/// The midpoint of the eyes under the head's global transform, or the head's position when the
/// avatar lacks an eye.
Float4 LookAtOrigin(const Human& human, const SkeletonPose& global);

/// The target pulled softly towards the head's looking direction, to within (1 − clampWeight)·180
/// degrees of it (clampWeight above 0).
Float4 ClampLookAtTarget(const Human& human, const SkeletonPose& global, const Float4& target, float clampWeight);
