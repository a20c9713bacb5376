#include "Runtime/Animation/ClipMuscleConstant.h"

#include <new>

ClipMuscleConstant::ClipMuscleConstant()
{
    for (int32_t& index : m_IndexArray)
        index = -1;
}

ClipMuscleConstant* CreateClipMuscleConstant(plenwick::memory::Allocator& allocator)
{
    // Always 16-byte aligned, whatever the record's own alignment.
    void* memory = allocator.Allocate(uint32_t(sizeof(ClipMuscleConstant)), 16);
    return memory != nullptr ? new (memory) ClipMuscleConstant() : nullptr;
}
