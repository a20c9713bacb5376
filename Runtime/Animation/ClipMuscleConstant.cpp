/*
 * Constructs a clip's muscle constant in allocator memory and checks that its curve indices fit
 * the clip it points to.
 */
#include "Runtime/Animation/ClipMuscleConstant.h"

#include <new>

ClipMuscleConstant::ClipMuscleConstant()
{
    // An index of 0 would name the clip's first curve, so an unused slot needs −1.
    for (int32_t& index : m_IndexArray)
        index = -1;
}

ClipMuscleConstant* CreateClipMuscleConstant(plenwick::memory::Allocator& allocator)
{
    // Always 16-byte aligned, whatever the record's own alignment.
    void* memory = allocator.Allocate(uint32_t(sizeof(ClipMuscleConstant)), 16);
    return memory != nullptr ? new (memory) ClipMuscleConstant() : nullptr;
}

const char* FindClipMuscleConstantDamage(const ClipMuscleConstant& constant)
{
    // Without a clip this stays 0, so only −1 passes below.
    uint64_t curves = 0;
    if (const Clip* clip = constant.m_Clip.Get())
    {
        const char* fault = nullptr;
        if (!ValidateClip(*clip, &fault))
            return fault;
        // Summed in 64 bits so large counts cannot wrap; 10 streamed, 4 dense and 6 constant
        // curves allow indices up to 19.
        curves = uint64_t(clip->m_StreamedClip.curveCount) + clip->m_DenseClip.m_CurveCount + clip->m_ConstantClip.data.count;
    }
    for (int32_t index : constant.m_IndexArray)
        if (index < -1 || (index >= 0 && uint64_t(index) >= curves))
            return "an animator curve names a curve the clip does not have";
    return nullptr;
}
