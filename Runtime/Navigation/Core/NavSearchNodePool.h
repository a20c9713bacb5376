// The search nodes of the polygon searches: one node per visited polygon, handed out from a
// fixed array and found again through hash chains of 16-bit node indices. A query object makes
// its pools once and clears them at the start of every search, so no search allocates.
// A pool is used by one thread at a time (the thread that owns its query object).
#pragma once

#include <cstdint>

#include "Runtime/Navigation/Core/NavMeshFormat.h"

struct NavSearchNode {
    float position[3];  ///< where the search entered the polygon
    float cost;         ///< from the start
    float total;        ///< cost plus heuristic; the open list's key
    uint32_t parentAndFlags;
    NavPolyRef polygon;
};

/// Bits of NavSearchNode::parentAndFlags; the low 30 bits hold the parent's index + 1 (0: none).
constexpr uint32_t kNavNodeOpen = 1u << 30;
constexpr uint32_t kNavNodeClosed = 1u << 31;
constexpr uint32_t kNavNodeParentMask = kNavNodeOpen - 1u;

/// Node indices are 16 bits wide; this one names no node.
constexpr uint16_t kNavNullNodeIndex = 0xFFFF;
constexpr int kNavMaxSearchNodes = 65535;

/// The hash bucket of a polygon reference among hashSize buckets (a power of two).
uint32_t navSearchNodeBucket(NavPolyRef ref, int hashSize);

class NavSearchNodePool {
public:
    /// A pool of `capacity` nodes (1 .. 65535) over `hashSize` buckets (a power of two); null
    /// when the sizes are out of range or the memory cannot be had.
    static NavSearchNodePool* create(int capacity, int hashSize);
    /// Null is ignored.
    static void destroy(NavSearchNodePool* pool);

    /// Forgets every node: the bucket heads are emptied and the count starts again at 0.
    void clear();
    /// The node of a polygon reference, or null; never inserts.
    NavSearchNode* lookupNode(NavPolyRef ref) const;
    /// The node of a polygon reference; a new one (cost, total and flags 0, position kept) when
    /// the reference has none yet, null when every node is in use.
    NavSearchNode* acquireNode(NavPolyRef ref);

    int nodeIndex(const NavSearchNode* node) const { return int(node - m_Nodes); }
    NavSearchNode* nodeAt(int index) const { return &m_Nodes[index]; }
    /// The node's parent, null for none.
    NavSearchNode* parentOf(const NavSearchNode* node) const;
    /// Keeps the node's open and closed bits.
    void setParent(NavSearchNode* node, const NavSearchNode* parent) const;

    /// Reverses the parent chain ending at `last` (each node then names the node that followed
    /// it) and writes the polygons from the chain's start on, at most maxCount. The number
    /// written; outFilled tells whether the buffer filled up (maxCount references written).
    int writeReversedChain(NavSearchNode* last, NavPolyRef* out, int maxCount, bool& outFilled) const;

    int capacity() const { return m_Capacity; }
    int hashSize() const { return m_HashSize; }
    int nodeCount() const { return m_NodeCount; }
    /// The first node index of a bucket's chain and the next index in a chain
    /// (kNavNullNodeIndex ends).
    uint16_t bucketHead(uint32_t bucket) const { return m_BucketHeads[bucket]; }
    uint16_t nextInChain(int index) const { return m_ChainLinks[index]; }

private:
    NavSearchNodePool() = default;

    NavSearchNode* m_Nodes;
    uint16_t* m_BucketHeads;
    uint16_t* m_ChainLinks;
    int m_Capacity;
    int m_HashSize;
    int m_NodeCount;
};
