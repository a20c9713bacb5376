// A standard-library allocator that charges its memory to one memory label, for containers
// whose storage must be accounted to a category (the instance-ID map's table, for one).
#pragma once

#include <cstddef>

#include "Runtime/Core/Memory/MemoryMacros.h"

template <class T, MemoryLabel Label>
class LabelledSTLAllocator {
public:
    typedef T value_type;
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;

    template <class U>
    struct rebind {
        typedef LabelledSTLAllocator<U, Label> other;
    };

    LabelledSTLAllocator() = default;
    template <class U>
    LabelledSTLAllocator(const LabelledSTLAllocator<U, Label>&) {}

    pointer allocate(size_type count, const void* = nullptr)
    {
        return static_cast<pointer>(ORVEL_MALLOC_ALIGNED(Label, count * sizeof(T), LabelledAlignmentOf<T>()));
    }
    void deallocate(pointer block, size_type) { ORVEL_FREE(Label, block); }
    size_type max_size() const { return size_type(-1) / sizeof(T); }

    bool operator==(const LabelledSTLAllocator&) const { return true; }
    bool operator!=(const LabelledSTLAllocator&) const { return false; }
};
