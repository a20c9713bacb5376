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

namespace {
/// Frames of (time, key count n, n keys of curve index and four coefficients), one after another.
const char* FindStreamedClipDamage(const StreamedClip& streamed)
{
    const uint64_t words = streamed.data.count;
    uint64_t frame = 0;
    while (frame < words)
    {
        if (frame + 2 > words)
            return "a streamed frame is cut off";
        const int32_t keys = int32_t(streamed.data[uint32_t(frame + 1)]);
        if (keys < 0 || frame + 2 + 5 * uint64_t(keys) > words)
            return "a streamed frame holds more keys than the streamed data";
        for (int32_t key = 0; key < keys; ++key)
        {
            const uint32_t curve = streamed.data[uint32_t(frame + 2 + 5 * uint64_t(key))];
            if (curve >= streamed.curveCount)
                return "a streamed key names a curve beyond the streamed curves";
        }
        frame += 2 + 5 * uint64_t(keys);
    }
    return nullptr;
}
}

const char* FindClipMuscleConstantDamage(const ClipMuscleConstant& constant)
{
    uint64_t curves = 0;
    if (const Clip* clip = constant.m_Clip.Get())
    {
        if (const char* damage = FindStreamedClipDamage(clip->m_StreamedClip))
            return damage;
        const DenseClip& dense = clip->m_DenseClip;
        if (dense.m_CurveCount > 0 &&
            (dense.m_FrameCount < 1 || uint64_t(dense.m_FrameCount) * dense.m_CurveCount > dense.m_SampleArray.count))
            return "the dense samples hold fewer frames than the dense clip counts";
        curves = uint64_t(clip->m_StreamedClip.curveCount) + dense.m_CurveCount + clip->m_ConstantClip.data.count;
    }
    for (int32_t index : constant.m_IndexArray)
        if (index < -1 || (index >= 0 && uint64_t(index) >= curves))
            return "an animator curve names a curve the clip does not have";
    return nullptr;
}
