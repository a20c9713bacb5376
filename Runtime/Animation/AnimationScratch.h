// Scratch arrays of the animation passes: on the stack up to 124 blocks of 16 bytes, from the
// temporary allocator beyond, 16-byte aligned either way. Plain element types only, left
// uninitialised.
#pragma once

#include "Runtime/Core/Memory/MemoryMacros.h"

#include <cstddef>
#include <type_traits>

template <class T>
class AnimationScratch {
public:
    static_assert(std::is_trivially_destructible<T>::value && std::is_trivially_default_constructible<T>::value,
                  "scratch arrays hold plain values");
    enum : size_t { kStackBytes = 124 * 16 };

    explicit AnimationScratch(size_t count)
        : m_Data(count * sizeof(T) <= kStackBytes
                     ? reinterpret_cast<T*>(m_Stack)
                     : static_cast<T*>(ORVEL_MALLOC_ALIGNED(kMemTempAlloc, count * sizeof(T), 16)))
    {
    }
    ~AnimationScratch()
    {
        if (m_Data != reinterpret_cast<T*>(m_Stack))
            ORVEL_FREE(kMemTempAlloc, m_Data);
    }
    AnimationScratch(const AnimationScratch&) = delete;
    AnimationScratch& operator=(const AnimationScratch&) = delete;

    T* data() { return m_Data; }
    T& operator[](size_t index) { return m_Data[index]; }
    /// Whether the array lives on the stack.
    bool IsOnStack() const { return m_Data == reinterpret_cast<const T*>(m_Stack); }

private:
    alignas(16) unsigned char m_Stack[kStackBytes];
    T* m_Data;
};
