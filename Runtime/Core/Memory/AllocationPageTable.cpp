// Radix tree of 16-byte granules.
#include "Runtime/Core/Memory/AllocationPageTable.h"

#include "Runtime/Core/Memory/LowLevelAllocator.h"

#include <type_traits>

namespace {

// Records live addresses in a tree that grows on demand. An address is cut into four child indexes
// and one bit number, and Insert, Erase and Contains walk the same path down from the root. Insert
// creates the nodes it finds missing, while Erase and Contains stop at the first null child. Each
// node starts with a count, and the one in a leaf decides when Erase frees that leaf. m_NodeBytes
// is raised with each node made and lowered with each leaf freed.
const int kInnerLevels = 4;
// Index shifts and widths of the inner levels, from the root down.
const int kLevelShift[kInnerLevels] = {39, 30, 21, 13};
// Shifts and widths must chain without gap or overlap: each shift is the next one plus the next
// width (39 = 30 + 9, 21 = 13 + 8, 13 = 4 + 9), and 39 + 9 gives kAddressBits.
const int kLevelBits[kInnerLevels] = {9, 9, 9, 8};
const int kLeafShift = 4;
const int kLeafBits = 9;
const int kLeafWords = (1 << kLeafBits) / 64;
const int kAddressBits = 48;

}  // namespace

// An inner node: the count of live children, followed by 1 << kLevelBits[level] child pointers.
struct AllocationPageTable::Node {
    // The child slots begin sizeof(size_t) bytes into the node, so a further field here would
    // overlap the first of them.
    size_t count;
};

struct AllocationPageTable::Leaf {
    size_t count;          // set bits
    uint64_t bits[kLeafWords];
};

namespace {

// With 8-byte pointers this is 4104 bytes for the 512-way levels and 2056 for the last, 256-way
// one.
size_t NodeBytes(int level)
{
    return sizeof(size_t) + (size_t(1) << kLevelBits[level]) * sizeof(void*);
}

size_t ChildIndex(uintptr_t address, int level)
{
    return (address >> kLevelShift[level]) & ((uintptr_t(1) << kLevelBits[level]) - 1);
}

template <class NodeType>
auto Children(NodeType* node)
{
    typedef typename std::conditional<std::is_const<NodeType>::value, void* const*, void**>::type Slots;
    return reinterpret_cast<Slots>(reinterpret_cast<typename std::conditional<std::is_const<NodeType>::value,
                                                                                const char*, char*>::type>(node) +
                                   sizeof(size_t));
}

// The leaf index drops the low four bits, so without the alignment test 0x1008 would share the bit
// of 0x1000.
bool IsTracked(uintptr_t address)
{
    return (address & 15) == 0 && (address >> kAddressBits) == 0;
}

}  // namespace

AllocationPageTable::AllocationPageTable()
    : m_Root(nullptr)
    , m_NodeBytes(0)
{
}

namespace {

void FreeSubtree(void* node, int level)
{
    if (node == nullptr)
        return;
    // At level kInnerLevels the node is a leaf, whose words are bits and must not be followed as
    // pointers.
    if (level < kInnerLevels) {
        void** children = reinterpret_cast<void**>(static_cast<char*>(node) + sizeof(size_t));
        for (size_t i = 0; i < (size_t(1) << kLevelBits[level]); ++i)
            FreeSubtree(children[i], level + 1);
    }
    LowLevelAllocator::Free(node);
}

}  // namespace

AllocationPageTable::~AllocationPageTable()
{
    FreeSubtree(m_Root, 0);
}

bool AllocationPageTable::Insert(const void* pointer)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    if (!IsTracked(address))
        return false;
    if (m_Root == nullptr) {
        m_Root = static_cast<Node*>(LowLevelAllocator::Calloc(1, NodeBytes(0)));
        if (m_Root == nullptr)
            return false;
        m_NodeBytes += NodeBytes(0);
    }
    // Inner nodes are never freed, so nodes made here stay even if a later level fails.
    Node* node = m_Root;
    // Stops one level early, because the slots of the last inner level point to leaves, which have
    // another size. The reference to the slot lets the assignment link the new node in place.
    for (int level = 0; level < kInnerLevels - 1; ++level) {
        void*& child = Children(node)[ChildIndex(address, level)];
        if (child == nullptr) {
            child = LowLevelAllocator::Calloc(1, NodeBytes(level + 1));
            if (child == nullptr)
                return false;
            m_NodeBytes += NodeBytes(level + 1);
            ++node->count;
        }
        node = static_cast<Node*>(child);
    }
    void*& leafSlot = Children(node)[ChildIndex(address, kInnerLevels - 1)];
    if (leafSlot == nullptr) {
        leafSlot = LowLevelAllocator::Calloc(1, sizeof(Leaf));
        if (leafSlot == nullptr)
            return false;
        m_NodeBytes += sizeof(Leaf);
        ++node->count;
    }
    Leaf* leaf = static_cast<Leaf*>(leafSlot);
    // For 0x12345670 the granule number is 0x1234567, its low nine bits are 359, and so the bit is
    // number 39 of word 5.
    size_t bit = (address >> kLeafShift) & ((1u << kLeafBits) - 1);
    uint64_t mask = uint64_t(1) << (bit & 63);
    // A pointer inserted twice is counted once, so a single Erase clears it.
    if ((leaf->bits[bit >> 6] & mask) == 0) {
        leaf->bits[bit >> 6] |= mask;
        ++leaf->count;
    }
    return true;
}

bool AllocationPageTable::Erase(const void* pointer)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    if (!IsTracked(address) || m_Root == nullptr)
        return false;
    Node* node = m_Root;
    for (int level = 0; level < kInnerLevels - 1; ++level) {
        node = static_cast<Node*>(Children(node)[ChildIndex(address, level)]);
        if (node == nullptr)
            return false;
    }
    void*& leafSlot = Children(node)[ChildIndex(address, kInnerLevels - 1)];
    Leaf* leaf = static_cast<Leaf*>(leafSlot);
    if (leaf == nullptr)
        return false;
    size_t bit = (address >> kLeafShift) & ((1u << kLeafBits) - 1);
    uint64_t mask = uint64_t(1) << (bit & 63);
    if ((leaf->bits[bit >> 6] & mask) == 0)
        return false;
    leaf->bits[bit >> 6] &= ~mask;
    if (--leaf->count == 0) {
        LowLevelAllocator::Free(leaf);
        // Later walks tell a missing leaf by its null slot, so the slot must not keep the freed
        // address.
        leafSlot = nullptr;
        --node->count;
        m_NodeBytes -= sizeof(Leaf);
    }
    return true;
}

bool AllocationPageTable::Contains(const void* pointer) const
{
    uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    if (!IsTracked(address) || m_Root == nullptr)
        return false;
    const Node* node = m_Root;
    // Goes through all four levels, so the last step lands on the leaf; it is only null-checked as
    // a Node before the cast.
    for (int level = 0; level < kInnerLevels; ++level) {
        node = static_cast<const Node*>(Children(node)[ChildIndex(address, level)]);
        if (node == nullptr)
            return false;
    }
    const Leaf* leaf = reinterpret_cast<const Leaf*>(node);
    size_t bit = (address >> kLeafShift) & ((1u << kLeafBits) - 1);
    return (leaf->bits[bit >> 6] >> (bit & 63)) & 1;
}
