// The sound system's memory: its objects, sample data, stream buffers and mix buffers go through
// the hooks installed by Memory_Initialize (before System_Create), tagged with their memory type;
// without hooks the C allocator serves them (small bookkeeping lists use the C++ allocator).
// The hooks are called from any sound-system thread.
#pragma once

#include <cstddef>

#include "Platform/FMOD/FMODTypes.h"

namespace FMOD {
/// A pool is not supported (pool must be null, length 0); the three hooks are used for the types
/// in typemask, the C allocator for the rest. Refused once a system exists.
FMOD_RESULT Memory_Initialize(void* pool, int poollen, FMOD_MEMORY_ALLOCCALLBACK useralloc,
                              FMOD_MEMORY_REALLOCCALLBACK userrealloc, FMOD_MEMORY_FREECALLBACK userfree,
                              FMOD_MEMORY_TYPE memtypeflags);

namespace Memory {
void* Allocate(size_t size, FMOD_MEMORY_TYPE type);
void Free(void* pointer, FMOD_MEMORY_TYPE type);
/// Counted by System_Create and System::release, so hooks are not swapped under a live system.
void AddSystemReference(int delta);

/// Sound-system objects are allocated through the hooks as normal memory.
class HookedObject {
public:
    static void* operator new(size_t size) { return Allocate(size, FMOD_MEMORY_NORMAL); }
    static void operator delete(void* pointer) { Free(pointer, FMOD_MEMORY_NORMAL); }
};

/// A growable array of trivially copyable T in hooked memory of one type.
template <class T>
class Buffer {
public:
    explicit Buffer(FMOD_MEMORY_TYPE type = FMOD_MEMORY_NORMAL) : m_Type(type) {}
    ~Buffer() { Free(m_Data, m_Type); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    /// New elements are zero; false (and unchanged) when the memory cannot be had.
    bool Resize(size_t count)
    {
        if (count > m_Capacity)
        {
            T* grown = static_cast<T*>(Allocate(count * sizeof(T), m_Type));
            if (grown == nullptr)
                return false;
            for (size_t i = 0; i < m_Size; ++i)
                grown[i] = m_Data[i];
            Free(m_Data, m_Type);
            m_Data = grown;
            m_Capacity = count;
        }
        for (size_t i = m_Size; i < count; ++i)
            m_Data[i] = T();
        m_Size = count;
        return true;
    }
    void Release()
    {
        Free(m_Data, m_Type);
        m_Data = nullptr;
        m_Size = m_Capacity = 0;
    }
    T* Data() { return m_Data; }
    const T* Data() const { return m_Data; }
    size_t Size() const { return m_Size; }
    T& operator[](size_t i) { return m_Data[i]; }
    const T& operator[](size_t i) const { return m_Data[i]; }

private:
    FMOD_MEMORY_TYPE m_Type;
    T* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};
}  // namespace Memory
}  // namespace FMOD
