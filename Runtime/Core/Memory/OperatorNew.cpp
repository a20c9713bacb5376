// The process-wide allocation operators: every new and delete of the executable (and of the
// libraries linked into it) goes through the memory manager under the label NewDelete.
// A throwing form never returns null: after the out-of-memory report it throws std::bad_alloc,
// as the language requires of it (standard containers rely on that); the nothrow forms return null.
//
// Under AddressSanitizer the fallback heap's pools would hide every object allocated before the
// manager is active (in test programs, all of them), so there those requests go straight to the
// system heap, which the sanitizer watches; once active, NewDelete is served by the system heap
// anyway. Labelled requests (AllocateMemory) use the engine's own allocators in every build.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "Runtime/Core/Memory/AddressSanitizer.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

#define ORVEL_NEW_DELETE_BYPASS_FALLBACK ORVEL_ADDRESS_SANITIZER

namespace {

void* AllocateForOperatorNew(size_t size, size_t alignment, const char* file)
{
    if (size == 0)
        size = 4;
#if ORVEL_NEW_DELETE_BYPASS_FALLBACK
    MemoryManager& manager = GetMemoryManager();
    if (!manager.IsActive()) {
        if (size > size_t(PTRDIFF_MAX))
            return nullptr;
        if (alignment <= kDefaultMemoryAlignment)
            return malloc(size);
        return aligned_alloc(alignment, (size + alignment - 1) & ~(alignment - 1));
    }
#endif
    return AllocateMemory(size, int(alignment), kMemNewDelete, kAllocateOptionNone, file, 0);
}

void* OperatorNew(size_t size, size_t alignment, const char* file)
{
    void* block = AllocateForOperatorNew(size, alignment, file);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void OperatorDelete(void* pointer)
{
    if (pointer == nullptr)
        return;
#if ORVEL_NEW_DELETE_BYPASS_FALLBACK
    MemoryManager& manager = GetMemoryManager();
    if (!manager.IsActive()) {
        BaseAllocator* fallback = manager.GetFallbackAllocator();
        if (fallback->Contains(pointer))
            fallback->Deallocate(pointer);
        else
            free(pointer);
        return;
    }
#endif
    FreeMemory(pointer, kMemNewDelete);
}

const size_t kPlainAlignment = kDefaultMemoryAlignment;

}  // namespace

void LinkGlobalAllocationOperators()
{
}

void* operator new(size_t size) { return OperatorNew(size, kPlainAlignment, "Overloaded New"); }
void* operator new[](size_t size) { return OperatorNew(size, kPlainAlignment, "Overloaded New[]"); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return AllocateForOperatorNew(size, kPlainAlignment, "Overloaded New");
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return AllocateForOperatorNew(size, kPlainAlignment, "Overloaded New[]");
}
void* operator new(size_t size, std::align_val_t alignment)
{
    return OperatorNew(size, size_t(alignment), "Overloaded New");
}
void* operator new[](size_t size, std::align_val_t alignment)
{
    return OperatorNew(size, size_t(alignment), "Overloaded New[]");
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateForOperatorNew(size, size_t(alignment), "Overloaded New");
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateForOperatorNew(size, size_t(alignment), "Overloaded New[]");
}

void operator delete(void* pointer) noexcept { OperatorDelete(pointer); }
void operator delete[](void* pointer) noexcept { OperatorDelete(pointer); }
void operator delete(void* pointer, size_t) noexcept { OperatorDelete(pointer); }
void operator delete[](void* pointer, size_t) noexcept { OperatorDelete(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { OperatorDelete(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { OperatorDelete(pointer); }
void operator delete(void* pointer, std::align_val_t) noexcept { OperatorDelete(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { OperatorDelete(pointer); }
void operator delete(void* pointer, size_t, std::align_val_t) noexcept { OperatorDelete(pointer); }
void operator delete[](void* pointer, size_t, std::align_val_t) noexcept { OperatorDelete(pointer); }
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { OperatorDelete(pointer); }
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { OperatorDelete(pointer); }
