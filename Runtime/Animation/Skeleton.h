// The skeleton record of an avatar's constant as the animation code reads it: a flat node list in
// which every node names its parent by index (a parent always before its child, node 0 the root),
// and one identifier per node (the CRC-32 path hash of its transform). The joint axes the IK
// solvers need join the record with the avatar constant.
#pragma once

#include "Runtime/Transfer/OffsetPtr.h"

#include <cstdint>

struct SkeletonNode {
    /// The parent's node index, -1 for a root.
    int32_t m_ParentId = -1;
    /// Index into the skeleton's joint axes, -1 for a node without.
    int32_t m_AxesId = -1;
};

struct Skeleton {
    /// Shared by m_Node and m_ID.
    uint32_t m_NodeCount = 0;
    OffsetPtr<SkeletonNode> m_Node;
    OffsetPtr<uint32_t> m_ID;
};
