// The animation module as the skinned mesh renderer uses it: an Animator whose avatar keeps no
// transform hierarchy holds its skeleton pose only in its evaluation records, and this interface
// hands that pose out, maps a mesh's bone path hashes to its skeleton nodes and turns skeleton
// nodes into skin matrices, at once or as a job. The animation module installs its implementation
// in the slot when the Animator class starts and takes it out at the class clean-up; renderers
// skip animator skinning while the slot is empty. The Animator is passed as its Component (class
// 95): this layer does not know the class. Main thread, except the job function.
#pragma once

#include <cstdint>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

class Component;
struct SkeletonPose;

/// One skin-matrix job: output[i] = base × (matrix of pose node nodeIndices[i]) × bindPoses[i].
struct SkinMatricesJobData {
    /// In global space, as GetGlobalSpaceSkeletonPose gives it.
    const SkeletonPose* pose = nullptr;
    const uint16_t* nodeIndices = nullptr;
    Matrix4x4f base;
    int32_t boneCount = 0;
    const Matrix4x4f* bindPoses = nullptr;
    Matrix4x4f* output = nullptr;
};

/// The event code an Animator's event callbacks hear just before its evaluation set, and with it
/// its skeleton pose, is released.
enum { kAnimatorSetReleasedEvent = 3 };

/// Node index of a bone that names no skeleton node.
enum : uint16_t { kNoSkeletonNode = 0xFFFF };

class IAnimation {
public:
    /// The animator's evaluated skeleton pose in global space: present when it is bound and its
    /// latest evaluation produced that pose, else null.
    virtual const SkeletonPose* GetGlobalSpaceSkeletonPose(Component& animator) = 0;
    /// output[i] = the world matrix of skeleton node nodeIndices[i], from the evaluated pose or,
    /// before any evaluation, the avatar's default pose at the animator's transform. False, writing
    /// nothing, without a pose or an avatar constant.
    virtual bool CalculateSkinMatrices(Component& animator, const uint16_t* nodeIndices, int boneCount,
                                       Matrix4x4f* output) = 0;
    /// The job function; its argument is a SkinMatricesJobData. It reads only the record and the
    /// pose, so it may run on a worker while nothing writes the pose.
    virtual JobFunc GetCalculateSkinMatricesTask() = 0;
    /// indices[i] = the skeleton node whose path id is hashes[i], stopping at the first hash that
    /// names none (written as kNoSkeletonNode), which is logged. False when a bone is unknown or
    /// when the animator's bones are transforms (it keeps its hierarchy) or it has no skeleton.
    virtual bool PathHashesToIndices(Component& animator, const uint32_t* hashes, int count, uint16_t* indices) = 0;
    virtual ~IAnimation() {}
};

/// The installed implementation, or null while the animation module has not started.
IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* module);
