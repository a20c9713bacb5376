// Services every part of the kit uses: the allocator and error stream in effect (the SDK's, else
// the cooking library's, else the kit's default), labelled object creation, and allocator-aware
// containers, so that no allocation of the kit bypasses the allocator callback.
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "Platform/PhysX/NxUserAllocator.h"
#include "Platform/PhysX/NxUserOutputStream.h"

namespace nxkit {

/// The allocator in effect: the SDK's while one exists, else the cooking library's, else the default.
NxUserAllocator& CurrentAllocator();
void SetSdkCallbacks(NxUserAllocator* allocator, NxUserOutputStream* output);
void SetCookingCallbacks(NxUserAllocator* allocator, NxUserOutputStream* output);

/// Reports an error through the output stream in effect (dropped when there is none).
void ReportError(NxErrorCode code, const char* message, const char* file, int line);
void Print(const char* message);

/// The file name without its folders, as the kit reports it.
const char* ShortFileName(const char* path);

template <class T, class... Args>
T* New(NxUserAllocator& allocator, const char* className, Args&&... args)
{
    void* memory = allocator.mallocDebug(sizeof(T), "", 0, className, 0);
    if (memory == nullptr)
        return nullptr;
    return new (memory) T(std::forward<Args>(args)...);
}

template <class T>
void Delete(NxUserAllocator& allocator, T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    allocator.free(object);
}

/// A standard allocator over an NxUserAllocator; each container frees through the one it allocated with.
template <class T>
struct StlAllocator {
    typedef T value_type;
    NxUserAllocator* allocator;

    StlAllocator() : allocator(&CurrentAllocator()) {}
    explicit StlAllocator(NxUserAllocator& a) : allocator(&a) {}
    template <class U>
    StlAllocator(const StlAllocator<U>& other) : allocator(other.allocator) {}

    T* allocate(size_t count)
    {
        void* memory = allocator->mallocDebug(count * sizeof(T), "", 0, "Array", 0);
        if (memory == nullptr)
            throw std::bad_alloc();  // only reachable from standard containers, whose contract it is
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, size_t) { allocator->free(pointer); }
    template <class U>
    bool operator==(const StlAllocator<U>& other) const { return allocator == other.allocator; }
    template <class U>
    bool operator!=(const StlAllocator<U>& other) const { return allocator != other.allocator; }
};

template <class T>
using Array = std::vector<T, StlAllocator<T>>;

}  // namespace nxkit

#define NX_REPORT_ERROR(code, message) nxkit::ReportError((code), (message), nxkit::ShortFileName(__FILE__), __LINE__)
