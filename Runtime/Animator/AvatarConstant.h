// The compiled form of an avatar: the skeleton it was made from with its poses and node name
// hashes, the optional humanoid description with the maps between the human and the avatar
// skeletons, and the chain that carries generic root motion. One relocatable blob of records
// linked by offset pointers, stored as "AvatarConstant" (version 3).
#pragma once

#include "Runtime/AnimatorCore/Human.h"
#include "Runtime/AnimatorCore/RecordTransfer.h"
#include "Runtime/AnimatorCore/Skeleton.h"
#include "Runtime/AnimatorCore/Xform.h"
#include "Runtime/Transfer/BlobArray.h"
#include "Runtime/Transfer/OffsetPtr.h"
#include "Runtime/Transfer/RecordAllocator.h"

#include <cstdint>

/// Default: every pointer null, every array empty, no root-motion bone, identity bone transform.
struct alignas(16) AvatarConstant {
    /// Node 0 is the root.
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    /// Per avatar-skeleton node, the hash of its name.
    BlobArray<uint32_t> m_SkeletonNameIDArray;
    /// A human with an empty skeleton means the avatar is not humanoid.
    OffsetPtr<Human> m_Human;
    /// Per human-skeleton node, the avatar-skeleton node with its identifier, -1 for none.
    BlobArray<int32_t> m_HumanSkeletonIndexArray;
    /// Per avatar-skeleton node, the human-skeleton node with its identifier, -1 for none.
    BlobArray<int32_t> m_HumanSkeletonReverseIndexArray;
    int32_t m_RootMotionBoneIndex = -1;
    /// The root-motion node in the root's space.
    xform m_RootMotionBoneX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose;
    /// Per root-motion skeleton node, its avatar-skeleton node.
    BlobArray<int32_t> m_RootMotionSkeletonIndexArray;

    static const char* GetTypeString() { return "AvatarConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        transfer.Transfer(m_AvatarSkeleton, "m_AvatarSkeleton");
        transfer.Transfer(m_AvatarSkeletonPose, "m_AvatarSkeletonPose");
        transfer.Transfer(m_DefaultPose, "m_DefaultPose");
        transfer.Transfer(m_SkeletonNameIDArray, "m_SkeletonNameIDArray");
        transfer.Transfer(m_Human, "m_Human");
        transfer.Transfer(m_HumanSkeletonIndexArray, "m_HumanSkeletonIndexArray");
        transfer.Transfer(m_HumanSkeletonReverseIndexArray, "m_HumanSkeletonReverseIndexArray");
        transfer.Transfer(m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
        transfer.Transfer(m_RootMotionBoneX, "m_RootMotionBoneX");
        transfer.Transfer(m_RootMotionSkeleton, "m_RootMotionSkeleton");
        transfer.Transfer(m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose");
        transfer.Transfer(m_RootMotionSkeletonIndexArray, "m_RootMotionSkeletonIndexArray");
        transfer.Align();
    }
};

/// A constant pointing at the given records (each may be null), 16-byte aligned, with the bone
/// index and a copy of the bone transform. With a human whose skeleton has nodes, the maps between
/// the human and the avatar skeleton; otherwise, with a root-motion bone, the map from the
/// root-motion chain to the avatar skeleton. Null, keeping nothing, when the allocator fails.
AvatarConstant* CreateAvatarConstant(Skeleton* avatarSkeleton, SkeletonPose* avatarSkeletonPose,
                                     SkeletonPose* defaultPose, Human* human, Skeleton* rootMotionSkeleton,
                                     int32_t rootMotionBoneIndex, const xform& rootMotionBoneX,
                                     plenwick::memory::Allocator& allocator);
/// Frees the index arrays CreateAvatarConstant made and the record, not the records it points at;
/// null does nothing.
void DestroyAvatarConstant(AvatarConstant* constant, plenwick::memory::Allocator& allocator);

/// Whether the constant has a human whose skeleton has at least one node.
bool AvatarConstantIsHuman(const AvatarConstant& constant);

/// Gives the human's skeleton its map to the avatar skeleton (entry i: the first avatar node with
/// the identifier of human node i, or -1) when it does not hold one entry per human node. False
/// when the allocator fails (the map is then left as it was).
bool RepairHumanSkeletonIndexArray(AvatarConstant& constant, plenwick::memory::Allocator& allocator);

/// For a constant read from a file: every skeleton passes the animator core's check, every pose
/// holds one transform per node of its skeleton (or none), the human's bones lie in its
/// skeleton, and every index map, the root-motion bone and the collider indices point inside the
/// arrays they index. False with what is wrong in `fault`, for the log.
bool ValidateAvatarConstant(const AvatarConstant& constant, const char** fault);

/// Registers the field names older data uses for the avatar constant's records.
void RegisterAvatarConstantAliases();
