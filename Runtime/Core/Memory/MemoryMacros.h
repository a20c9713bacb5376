// Allocation entry points of the engine: every native allocation names a memory label and is
// served by the process-wide memory manager. Use the macros so the report knows the caller.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

#include "Runtime/Core/Memory/MemoryLabel.h"

enum AllocateOptions {
    kAllocateOptionNone = 0,
    /// A failed request returns null silently instead of writing the out-of-memory report.
    kAllocateOptionReturnNullIfOutOfMemory = 1
};

/// Every alignment is rounded up to a multiple of this; it is also the default.
enum { kDefaultMemoryAlignment = 16 };

void* AllocateMemory(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line);
void* AllocateMemoryAligned(size_t size, MemoryLabel label, int alignment, const char* file, int line);
void* ReallocateMemory(void* pointer, size_t size, int alignment, MemoryLabel label, int options,
                       const char* file, int line);
/// Null is ignored. A label other than the one the block was allocated with still frees it, only slower.
void FreeMemory(void* pointer, MemoryLabel label);

#define ORVEL_MALLOC(label, size) \
    AllocateMemory((size), kDefaultMemoryAlignment, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ORVEL_MALLOC_ALIGNED(label, size, alignment) \
    AllocateMemory((size), (alignment), (label), kAllocateOptionNone, __FILE__, __LINE__)
/// Returns null without a report when the memory cannot be had.
#define ORVEL_MALLOC_NULL(label, size) \
    AllocateMemory((size), kDefaultMemoryAlignment, (label), kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__)
#define ORVEL_REALLOC(label, pointer, size) \
    ReallocateMemory((pointer), (size), kDefaultMemoryAlignment, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ORVEL_REALLOC_ALIGNED(label, pointer, size, alignment) \
    ReallocateMemory((pointer), (size), (alignment), (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ORVEL_FREE(label, pointer) FreeMemory((pointer), (label))

/// Placement form behind ORVEL_NEW. It does not throw: when the memory cannot be had the
/// new-expression yields null and no constructor runs.
void* operator new(size_t size, MemoryLabel label, int alignment, const char* file, int line) noexcept;
void operator delete(void* pointer, MemoryLabel label, int alignment, const char* file, int line) noexcept;

/// Alignment a labelled object of type T is allocated with (at least the manager's 16).
template <class T>
constexpr int LabelledAlignmentOf()
{
    return alignof(T) > kDefaultMemoryAlignment ? int(alignof(T)) : int(kDefaultMemoryAlignment);
}

/// Recovers T from void(T), so a type with commas can be passed in parentheses: void((A<B, C>)).
template <class Signature>
struct LabelledTypeOf;
template <class T>
struct LabelledTypeOf<void(T)> {
    typedef T Type;
};

/// ORVEL_NEW(Foo, kMemBaseObject)(args...): constructs a Foo in memory charged to the label.
/// A type with commas goes in parentheses: ORVEL_NEW((Pair<A, B>), label)().
#define ORVEL_NEW(objectType, label) \
    new ((label), LabelledAlignmentOf<typename LabelledTypeOf<void(objectType)>::Type>(), __FILE__, __LINE__) objectType
/// Destroys an object made with ORVEL_NEW and frees its memory under the label; null is ignored.
#define ORVEL_DELETE(pointer, label) DeleteWithLabel((pointer), (label))

template <class T>
void DeleteWithLabel(T* object, MemoryLabel label)
{
    if (object == nullptr)
        return;
    void* block;
    if constexpr (std::is_polymorphic<T>::value)
        block = dynamic_cast<void*>(object);  // the start of the most derived object
    else
        block = static_cast<void*>(const_cast<typename std::remove_cv<T>::type*>(object));
    object->~T();
    FreeMemory(block, label);
}
