// Node storage of the persistent manager's maps and lists from one fixed-block memory pool per
// container: every node of a node-based container has the same size, so the pool is made on the
// first allocation with that size. Used under the lock that guards its container.
#pragma once

#include <cstddef>

#include "Runtime/Core/Memory/MemoryLabel.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/MemoryPool.h"

class NodePool {
public:
    NodePool(const char* name, int bubbleSize, MemoryLabel label) : m_Name(name), m_BubbleSize(bubbleSize), m_Label(label) {}
    ~NodePool() { ORVEL_DELETE(m_Pool, kMemPoolAlloc); }
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    /// A block of the pool for the pool's node size, plain heap memory for any other size.
    void* Allocate(size_t size)
    {
        if (m_Pool == nullptr && size <= size_t(m_BubbleSize))
            m_Pool = ORVEL_NEW(MemoryPool, kMemPoolAlloc)(false, m_Name, int(size), m_BubbleSize, m_Label);
        if (m_Pool != nullptr && size == size_t(m_Pool->GetBlockSize()))
            return m_Pool->Allocate(size);
        return ORVEL_MALLOC(m_Label, size);
    }
    void Deallocate(void* block, size_t size)
    {
        if (m_Pool != nullptr && size == size_t(m_Pool->GetBlockSize()))
            m_Pool->Deallocate(block);
        else
            ORVEL_FREE(m_Label, block);
    }

private:
    const char* m_Name;
    int m_BubbleSize;
    MemoryLabel m_Label;
    MemoryPool* m_Pool = nullptr;
};

/// The standard allocator interface over a NodePool, which must outlive the container.
template <class T>
class NodePoolAllocator {
public:
    typedef T value_type;

    explicit NodePoolAllocator(NodePool& pool) : m_Pool(&pool) {}
    template <class U>
    NodePoolAllocator(const NodePoolAllocator<U>& other) : m_Pool(other.GetPool())
    {
    }

    T* allocate(size_t count) { return static_cast<T*>(m_Pool->Allocate(count * sizeof(T))); }
    void deallocate(T* pointer, size_t count) { m_Pool->Deallocate(pointer, count * sizeof(T)); }

    NodePool* GetPool() const { return m_Pool; }
    template <class U>
    bool operator==(const NodePoolAllocator<U>& other) const { return m_Pool == other.GetPool(); }
    template <class U>
    bool operator!=(const NodePoolAllocator<U>& other) const { return m_Pool != other.GetPool(); }

private:
    NodePool* m_Pool;
};
