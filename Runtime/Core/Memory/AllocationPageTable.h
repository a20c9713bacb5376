// Bitmap of live user pointers over the 48-bit x86_64 address space, one bit per 16-byte
// granule, as a radix tree: four inner levels (address bits 47-39, 38-30, 29-21, 20-13) and a
// leaf of 512 bits (bits 12-4). Nodes are zeroed system blocks; a leaf is freed when empty.
// Not thread-safe: the owning allocator locks around it.
#pragma once

#include <cstddef>
#include <cstdint>

class AllocationPageTable {
public:
    AllocationPageTable();
    ~AllocationPageTable();
    AllocationPageTable(const AllocationPageTable&) = delete;
    AllocationPageTable& operator=(const AllocationPageTable&) = delete;

    /// Sets the pointer's bit. False when the address lies outside the table's range or a node
    /// could not be had; nothing changes then.
    bool Insert(const void* pointer);
    /// Clears the pointer's bit and says whether it was set; a pointer that is not set is ignored.
    bool Erase(const void* pointer);
    /// Whether exactly this pointer is set (pointers not on a 16-byte boundary never are).
    bool Contains(const void* pointer) const;
    /// Bytes taken by the nodes.
    size_t GetBookKeepingBytes() const { return m_NodeBytes; }

private:
    struct Node;
    struct Leaf;

    Node* m_Root;
    size_t m_NodeBytes;
};
