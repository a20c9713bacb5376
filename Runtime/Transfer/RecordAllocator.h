// The allocator interface of relocatable records (constant blobs and evaluation records linked by
// offset pointers): two operations, implemented by the animator core's allocators. A
// transfer carries one so that the records it reads are allocated where their owner keeps them.
#pragma once

#include <cstdint>
#include <cstring>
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

/// Room for `count` records of T, aligned to at least alignof(T); null for 0, for a count whose
/// bytes pass the allocator's 32-bit size, and when the allocator gives nothing.
template <class T>
T* AllocateRecordArray(Allocator& allocator, uint32_t count, uint32_t alignment = uint32_t(alignof(T)))
{
    if (count == 0 || count > 0xFFFFFFFFu / sizeof(T))
        return nullptr;
    if (alignment < alignof(T))
        alignment = uint32_t(alignof(T));
    return static_cast<T*>(allocator.Allocate(uint32_t(sizeof(T)) * count, alignment));
}

/// AllocateRecordArray with each record zeroed and then made by its default constructor.
template <class T>
T* NewRecordArray(Allocator& allocator, uint32_t count, uint32_t alignment = uint32_t(alignof(T)))
{
    T* records = AllocateRecordArray<T>(allocator, count, alignment);
    if (records == nullptr)
        return nullptr;
    std::memset(static_cast<void*>(records), 0, sizeof(T) * count);
    for (uint32_t i = 0; i < count; ++i)
        new (records + i) T();
    return records;
}

/// NewRecordArray into `records` (null for 0); false only when records were due and not made.
template <class T>
bool NewRecordArray(Allocator& allocator, uint32_t count, T*& records)
{
    records = NewRecordArray<T>(allocator, count);
    return count == 0 || records != nullptr;
}

} // namespace memory
} // namespace plenwick
