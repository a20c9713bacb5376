// Search nodes: the fixed node array and its hash chains.
#include "Runtime/Navigation/Core/NavSearchNodePool.h"

#include <cstring>
#include <new>

#include "Runtime/Navigation/Core/NavMemory.h"

namespace {

// Puts the null index in every slot, which marks a bucket as empty and a link as the end of its
// chain.
void fillIndices(uint16_t* indices, int count)
{
    for (int i = 0; i < count; ++i)
        indices[i] = kNavNullNodeIndex;
}

}  // namespace

// Shifts, adds and xors spread the high bits of the reference into the low ones, because the final
// mask keeps only low bits. With 64 buckets the mask is 63; a size that is not a power of two
// would leave some buckets unreachable.
uint32_t navSearchNodeBucket(NavPolyRef ref, int hashSize)
{
    uint32_t h = ref;
    h += ~(h << 15);
    h ^= (h >> 10);
    h += (h << 3);
    h ^= (h >> 6);
    h += ~(h << 11);
    h ^= (h >> 16);
    return h & uint32_t(hashSize - 1);
}

NavSearchNodePool* NavSearchNodePool::create(int capacity, int hashSize)
{
    // Clearing the lowest set bit leaves 0 only for a power of two: 16 & 15 is 0, while 12 & 11 is
    // 8 and is refused. The capacity limit keeps the highest index at 65534, so no node shares the
    // null index.
    if (capacity < 1 || capacity > kNavMaxSearchNodes || hashSize < 1 || (hashSize & (hashSize - 1)) != 0)
        return nullptr;
    void* memory = allocNavMemory(sizeof(NavSearchNodePool));
    if (memory == nullptr)
        return nullptr;
    NavSearchNodePool* pool = new (memory) NavSearchNodePool();
    pool->m_Nodes = static_cast<NavSearchNode*>(allocNavMemory(sizeof(NavSearchNode) * size_t(capacity)));
    pool->m_BucketHeads = static_cast<uint16_t*>(allocNavMemory(sizeof(uint16_t) * size_t(hashSize)));
    pool->m_ChainLinks = static_cast<uint16_t*>(allocNavMemory(sizeof(uint16_t) * size_t(capacity)));
    pool->m_Capacity = capacity;
    pool->m_HashSize = hashSize;
    pool->m_NodeCount = 0;
    // Tested once all three pointers are stored, so destroy can release whichever arrays were
    // obtained.
    if (pool->m_Nodes == nullptr || pool->m_BucketHeads == nullptr || pool->m_ChainLinks == nullptr) {
        destroy(pool);
        return nullptr;
    }
    std::memset(static_cast<void*>(pool->m_Nodes), 0, sizeof(NavSearchNode) * size_t(capacity));
    fillIndices(pool->m_BucketHeads, hashSize);
    fillIndices(pool->m_ChainLinks, capacity);
    return pool;
}

void NavSearchNodePool::destroy(NavSearchNodePool* pool)
{
    if (pool == nullptr)
        return;
    freeNavMemory(pool->m_Nodes);
    freeNavMemory(pool->m_BucketHeads);
    freeNavMemory(pool->m_ChainLinks);
    // The object was built with placement new, so its destructor is called by hand, after the
    // arrays its members point to are released.
    pool->~NavSearchNodePool();
    freeNavMemory(pool);
}

// Old nodes and chain links stay in memory but can no longer be reached from a bucket head;
// acquireNode rewrites a link when it hands the slot out again. Node pointers kept from before a
// clear will therefore come to describe other polygons.
void NavSearchNodePool::clear()
{
    fillIndices(m_BucketHeads, m_HashSize);
    m_NodeCount = 0;
}

NavSearchNode* NavSearchNodePool::lookupNode(NavPolyRef ref) const
{
    for (uint16_t i = m_BucketHeads[navSearchNodeBucket(ref, m_HashSize)]; i != kNavNullNodeIndex; i = m_ChainLinks[i])
        if (m_Nodes[i].polygon == ref)
            return &m_Nodes[i];
    return nullptr;
}

NavSearchNode* NavSearchNodePool::acquireNode(NavPolyRef ref)
{
    uint32_t bucket = navSearchNodeBucket(ref, m_HashSize);
    for (uint16_t i = m_BucketHeads[bucket]; i != kNavNullNodeIndex; i = m_ChainLinks[i])
        if (m_Nodes[i].polygon == ref)
            return &m_Nodes[i];
    // Comes after the chain walk, so a full pool still finds the polygons it already holds.
    if (m_NodeCount >= m_Capacity)
        return nullptr;
    uint16_t index = uint16_t(m_NodeCount++);
    NavSearchNode& node = m_Nodes[index];
    node.cost = 0.0f;
    node.total = 0.0f;
    node.parentAndFlags = 0;
    node.polygon = ref;
    // The new node must take over the old head before it becomes the head; in the other order it
    // would link to itself and the chain would never end.
    m_ChainLinks[index] = m_BucketHeads[bucket];
    m_BucketHeads[bucket] = index;
    return &node;
}

NavSearchNode* NavSearchNodePool::parentOf(const NavSearchNode* node) const
{
    // The field holds index + 1, so a stored 5 means node 4 and 0 is free to mean no parent.
    uint32_t parent = node->parentAndFlags & kNavNodeParentMask;
    return parent != 0 ? &m_Nodes[parent - 1] : nullptr;
}

void NavSearchNodePool::setParent(NavSearchNode* node, const NavSearchNode* parent) const
{
    uint32_t field = parent != nullptr ? uint32_t(nodeIndex(parent) + 1) : 0u;
    node->parentAndFlags = (node->parentAndFlags & ~kNavNodeParentMask) | field;
}

// Works in two passes. For A <- B <- C with last = C, the first pass turns the links round until A
// names B and B names C, and the second follows them from A and writes A, B, C. The nodes stay
// reversed afterwards.
int NavSearchNodePool::writeReversedChain(NavSearchNode* last, NavPolyRef* out, int maxCount, bool& outFilled) const
{
    // A chain holds each node once, so no walk takes more steps than there are nodes; the
    // bound keeps a cycle (possible with negative area costs) from running forever.
    NavSearchNode* previous = nullptr;
    NavSearchNode* node = last;
    for (int steps = 0; node != nullptr && steps < m_NodeCount; ++steps) {
        NavSearchNode* next = parentOf(node);
        setParent(node, previous);
        previous = node;
        node = next;
    }
    // With no room at all the buffer counts as filled and out is never written. A chain of exactly
    // maxCount polygons also reports filled, although nothing was cut off.
    outFilled = maxCount <= 0;
    int count = 0;
    for (node = previous; node != nullptr && !outFilled && count < m_NodeCount; node = parentOf(node)) {
        out[count++] = node->polygon;
        outFilled = count >= maxCount;
    }
    return count;
}
