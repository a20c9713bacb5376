// Skeletons and poses: a flat node list in which every node names its parent by index (a parent
// always before its child, node 0 the root) with one 32-bit identifier per node, the joint axes of
// the nodes that have them, and poses of one xform per node. Poses are allocated once per
// workspace; every other operation runs per evaluation without allocating and checks nothing (a
// skeleton read from an asset passes ValidateSkeleton first).
#pragma once

#include "Runtime/AnimatorCore/Float4.h"
#include "Runtime/AnimatorCore/Xform.h"
#include "Runtime/Transfer/OffsetPtr.h"
#include "Runtime/Transfer/RecordAllocator.h"

#include <cstdint>

struct Node {
    /// The parent's node index, -1 for the root.
    int32_t m_ParentId = -1;
    /// Index into the skeleton's joint axes, -1 for a node without.
    int32_t m_AxesId = -1;
};

/// Angles in radians: m_Min limits negative angles, m_Max positive ones, per axis.
struct Limit {
    Float4 m_Min;
    Float4 m_Max;
};

enum AxesType : uint32_t { kAxesTypeDirect = 0, kAxesTypeSwingRoll = 1, kAxesTypeRollSwing = 2, kAxesTypeEuler = 3 };

/// A joint frame: the node's local rotation q reads conj(m_PreQ)·q·m_PostQ in it, its x axis the
/// bone's roll axis. Only the sign bits of m_Sgn's x, y, z matter.
struct alignas(16) Axes {
    Float4 m_PreQ{0.0f, 0.0f, 0.0f, 1.0f};
    Float4 m_PostQ{0.0f, 0.0f, 0.0f, 1.0f};
    Float4 m_Sgn{1.0f, 1.0f, 1.0f, 1.0f};
    Limit m_Limit;
    float m_Length = 1.0f;
    uint32_t m_Type = kAxesTypeDirect;
};

struct Skeleton {
    /// Shared by m_Node and m_ID.
    uint32_t m_NodeCount = 0;
    OffsetPtr<Node> m_Node;
    OffsetPtr<uint32_t> m_ID;
    uint32_t m_AxesCount = 0;
    OffsetPtr<Axes> m_AxesArray;
};

/// One xform per node of a skeleton, local (each node in its parent's space) or global (each in
/// the root's space).
struct SkeletonPose {
    uint32_t m_Count = 0;
    OffsetPtr<xform> m_X;
};

/// A pose of identities for the skeleton's nodes; null when the header cannot be allocated, and,
/// keeping nothing, when the array cannot. An empty skeleton gives count 0 and a null array.
SkeletonPose* AllocatePose(const Skeleton& skeleton, plenwick::memory::Allocator& allocator);
/// Null does nothing.
void ReleasePose(SkeletonPose* pose, plenwick::memory::Allocator& allocator);
/// The first min(source, destination) transforms; counts stay.
void CopyPose(const SkeletonPose& source, SkeletonPose& destination);
/// Destination element map[i] = source element i for i below n; map entries of -1 or not below the
/// destination's count are skipped.
void ScatterPose(const SkeletonPose& source, SkeletonPose& destination, uint32_t n, const int32_t* map);
/// The lowest node index with the identifier, -1 when none has it.
int32_t FindNodeById(const Skeleton& skeleton, uint32_t id);
/// map[i] = the node of b with a's identifier of node i (or -1), for every node of a.
void MapNodeIndices(int32_t* map, const Skeleton& a, const Skeleton& b);
/// reverse (b's node count entries) = -1, then reverse[map[i]] = i for a's nodes in increasing
/// order, so the higher source wins a collision.
void InvertNodeIndexMap(int32_t* reverse, const int32_t* map, const Skeleton& a, const Skeleton& b);
/// For a skeleton read from an asset: arrays present under their counts, node 0 the only root,
/// every other parent below its child, axes ids -1 or in range. Logs the first fault.
bool ValidateSkeleton(const Skeleton& skeleton);
