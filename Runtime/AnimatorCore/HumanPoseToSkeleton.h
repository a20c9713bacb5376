// A human pose turned into the local and global poses of its avatar's skeleton: muscles of bones
// the avatar lacks folded into their neighbours, every bone's local rotation from its muscles
// through its joint axes, the fingers from the hand poses, and the body placed so that its centre
// of mass and torso orientation sit at the pose's root. Allocates nothing; trusts the human to
// have passed ValidateHuman (each of kBodyBones present: the partners of the body-part table).
#pragma once

#include "Runtime/AnimatorCore/Human.h"

/// Writes out's transforms and muscles, the whole local pose (restarted from the skeleton's
/// default pose) and the global pose as it stood before the hips were placed (recompute it to
/// match the local pose). The bone rotations come from `muscles` when it is not null; the root,
/// goals and hips placement from `in`.
void HumanPoseToSkeletonPose(const Human& human, const HumanPose& in, const HumanPose* muscles, const xform& placement,
                             HumanPose& out, SkeletonPose& local, SkeletonPose& global);
/// Muscles of an absent Neck, Chest or shoulder moved into the head, spine or upper arm.
void FoldMissingBoneMuscles(const Human& human, HumanPose& pose);
/// The local rotation of bone 1 to 23's node from its muscles; an absent bone does nothing.
void MusclesToBoneRotation(const Human& human, const HumanPose& pose, SkeletonPose& local, uint32_t bone);
/// Bones 1 to 23, then the hands the human has.
void MusclesToSkeletonPose(const Human& human, const HumanPose& pose, SkeletonPose& local);
/// The centre of body part 0 to 23 in a global pose.
Float4 GetBodyPartCenter(const Human& human, const SkeletonPose& global, uint32_t part);
/// The mass-weighted centre of the present bones' parts; the hips' position when their masses sum
/// to 0.
Float4 ComputeCenterOfMass(const Human& human, const SkeletonPose& global);
/// The torso's orientation from the legs and upper arms, relative to the human's root rotation.
Float4 ComputeBodyRotation(const Human& human, const SkeletonPose& global);
