/*
 * Allocates an array of transforms and constructs each one in place as the identity.
 */
#include "Runtime/AnimatorCore/Xform.h"

#include <new>

xform* AllocateXformArray(plenwick::memory::Allocator& allocator, uint32_t count, uint32_t alignment)
{
    // The division keeps the 32-bit byte size passed below from wrapping.
    if (count == 0 || count > UINT32_MAX / sizeof(xform))
        return nullptr;
    void* memory = allocator.Allocate(uint32_t(count * sizeof(xform)), alignment);
    if (!memory)
        return nullptr;
    xform* array = static_cast<xform*>(memory);
    for (uint32_t i = 0; i < count; ++i)
        new (array + i) xform();
    return array;
}
