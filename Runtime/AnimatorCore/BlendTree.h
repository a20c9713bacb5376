// Blend trees of the animator core: the relocatable constants a controller's states carry, and the
// records that evaluating a tree reads and fills (parameters in, weighted leaf clips out, per-node
// scratch).
#pragma once

#include "Runtime/AnimatorCore/ValueArray.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Transfer/BlobArray.h"
#include "Runtime/Transfer/OffsetPtr.h"
#include "Runtime/Transfer/RecordAllocator.h"

#include <cstdint>

/// The clip id of a node that carries no clip, and of a leaf slot that ends an output's list.
const uint32_t kNoBlendTreeClip = 0xFFFFFFFFu;

struct Blend1dDataConstant {
    /// One threshold per child, ascending.
    BlobArray<float> m_ChildThresholdArray;
};

struct MotionNeighborList {
    BlobArray<uint32_t> m_NeighborArray;
};

struct Blend2dDataConstant {
    BlobArray<Vector2f> m_ChildPositionArray;
    BlobArray<float> m_ChildMagnitudeArray;
    /// Indexed by child i + child j × child count.
    BlobArray<Vector2f> m_ChildPairVectorArray;
    BlobArray<float> m_ChildPairAvgMagInvArray;
    BlobArray<MotionNeighborList> m_ChildNeighborListArray;
};

/// One node of a tree; a node without children is a leaf.
struct BlendTreeNodeConstant {
    /// 0 1D by thresholds, 1 2D nearest direction, 2 2D polar gradient band, 3 2D cartesian band.
    uint32_t m_BlendType = 0;
    uint32_t m_BlendEventID = 0;
    uint32_t m_BlendEventYID = 0;
    BlobArray<uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    uint32_t m_ClipID = kNoBlendTreeClip;
    uint32_t m_ClipIndex = 0;
    /// Factor on the clip's length; a negative one plays the clip backwards.
    float m_Duration = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;
};

/// Node 0 is the root.
struct BlendTreeConstant {
    BlobArray<BlendTreeNodeConstant> m_NodeArray;
};

struct BlendTreeInput {
    const ValueArrayConstant* m_Values;
    const ValueArray* m_ValueArray;
};

/// One weighted clip of an evaluated tree.
struct BlendTreeLeaf {
    float m_Weight;
    uint32_t m_ClipID;
    uint8_t m_Reverse;
    uint8_t m_Mirror;
    float m_CycleOffset;
};
static_assert(sizeof(BlendTreeLeaf) == 16, "a blend tree leaf takes 16 bytes");

/// The leaves of an evaluated tree, ending at the first whose clip id is kNoBlendTreeClip (or at
/// the capacity), and their weighted duration in seconds.
struct BlendTreeOutput {
    BlendTreeLeaf* m_Leaves;
    uint32_t m_LeafCapacity;
    float m_Duration;
};

/// Per-node scratch of an evaluation.
struct BlendTreeWorkspace {
    float* m_NodeWeights;
    float* m_ChildWeights;
    uint32_t* m_ChildIndices;
    Vector2f* m_ChildPositions;
};

/// The lengths in seconds of the clips a tree's leaves play, by leaf index (a leaf list's index
/// offset plus the leaf's position in it). A leaf past the table has length 0.
struct BlendTreeContext {
    const float* m_ClipLengths;
    uint32_t m_ClipCount;
};

/// The number of nodes that carry a clip.
uint32_t CountBlendTreeClips(const BlendTreeConstant& tree);
/// The clip ids of the nodes that carry one, in node order; `ids` has room for
/// CountBlendTreeClips entries.
void CollectBlendTreeClipIDs(const BlendTreeConstant& tree, uint32_t* ids);

/// Clears the output (every clip id kNoBlendTreeClip, duration 0), then weighs the nodes from the
/// root down (root 1; each child its parent's weight times its child weight) and lists, in node
/// order, the leaves that receive a positive weight, adding |length × m_Duration| × weight to the
/// duration; a tree without nodes, or without such a leaf, gives duration 1. Leaf k takes its
/// clip's length from the context at `leafIndexOffset` + k. A node whose blend parameter is not a
/// float of the input's constant computes no child weights: its children get 0. Without a
/// workspace only a root that is itself a clip is weighed.
void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace* workspace, const BlendTreeContext* context, uint32_t leafIndexOffset);

/// The weights of the node's children for the parameter values x (and y for the 2D types) into
/// `weights` (one per child): 1D by thresholds, 2D nearest direction, polar or cartesian gradient
/// bands. Another blend type writes nothing. The gradient bands use the workspace's per-child
/// scratch and write nothing without one. Every weight is finite: of two equal neighbouring 1D
/// thresholds the later child takes the weight, a direction pair that cannot be solved leaves the
/// centre weight whole, a pair table entry of zero length does not limit a child, and band
/// weights that sum to 0 become 1/n each.
void ComputeBlendChildWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace* workspace, float* weights, float x,
                              float y);
/// The largest number of leaves that can carry weight at once: a leaf counts 1, a 1D node the
/// largest sum of two neighbouring children's counts, a 2D node the sum of all its children's;
/// 0 for a tree without nodes. Children that do not come after their parent count 0.
uint32_t MaxActiveLeaves(const BlendTreeConstant& tree);

/// A tree of one leaf playing clip `clipID` at its own length, not mirrored, without cycle offset;
/// its parameter ids and clip index are kNoBlendTreeClip. From the allocator, never freed on its
/// own. Null when the allocator fails.
BlendTreeConstant* CreateSingleClipBlendTree(uint32_t clipID, plenwick::memory::Allocator& allocator);

// Creates give null, keeping nothing, when the allocator fails; destroys ignore null.
BlendTreeInput* CreateBlendTreeInput(plenwick::memory::Allocator& allocator);
void DestroyBlendTreeInput(BlendTreeInput* input, plenwick::memory::Allocator& allocator);
/// Room for `leafCapacity` zeroed leaves (none for 0).
BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCapacity, plenwick::memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, plenwick::memory::Allocator& allocator);
/// Scratch for `nodeCount` nodes; every array null for 0.
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, plenwick::memory::Allocator& allocator);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, plenwick::memory::Allocator& allocator);
