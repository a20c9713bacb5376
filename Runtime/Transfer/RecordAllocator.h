// The allocator interface of relocatable records (constant blobs and evaluation records linked by
// offset pointers): two operations, implemented by the animator core's allocators. A
// transfer carries one so that the records it reads are allocated where their owner keeps them.
#pragma once

#include <cstdint>
#include <new>

namespace plenwick {
namespace memory {

class Allocator {
public:
    /// `size` bytes aligned to `alignment` (a power of two), or null.
    virtual void* Allocate(uint32_t size, uint32_t alignment) = 0;
    /// Gives a block back; null is allowed.
    virtual void Deallocate(void* pointer) = 0;

protected:
    ~Allocator() = default;
};

/// The pointer's target; a null pointer first gets a new default record from the allocator.
/// Null when there is neither (no allocator, or it gives nothing).
template <class Pointer>
typename Pointer::value_type* PlaceRecord(Pointer& pointer, Allocator* allocator)
{
    typedef typename Pointer::value_type Record;
    if (pointer.IsNull() && allocator != nullptr)
        if (void* memory = allocator->Allocate(uint32_t(sizeof(Record)), uint32_t(alignof(Record))))
            pointer.Set(new (memory) Record());
    return pointer.Get();
}

} // namespace memory
} // namespace plenwick
