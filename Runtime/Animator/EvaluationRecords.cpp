/*
 * Makes and frees evaluation records through the caller's allocator and carries selected parts of
 * one motion record into another. Each create is a NewRecordArray call, with count 1 for a single
 * record, and the caller owns the result until the matching destroy. CopyMotionRecord leaves
 * unselected groups as it finds them, so a destination that must not show old ones goes through
 * InitMotionRecord first.
 */
#include "Runtime/Animator/EvaluationRecords.h"

#include <new>

using plenwick::memory::Allocator;
using plenwick::memory::NewRecordArray;

namespace {
bool HasRoot(const HumanPoseMask& mask)
{
    return (mask.word0 & 1u) != 0;
}
} // namespace

AvatarEvalInput* CreateAvatarEvalInput(Allocator& allocator, uint32_t alignment)
{
    return NewRecordArray<AvatarEvalInput>(allocator, 1, alignment);
}

void DestroyAvatarEvalInput(AvatarEvalInput* input, Allocator& allocator)
{
    if (input == nullptr)
        return;
    // The array is reached through the record, so it has to go first.
    allocator.Deallocate(input->stateRequests);
    allocator.Deallocate(input);
}

AvatarEvalMemory* CreateAvatarEvalMemory(Allocator& allocator, uint32_t alignment)
{
    return NewRecordArray<AvatarEvalMemory>(allocator, 1, alignment);
}

void DestroyAvatarEvalMemory(AvatarEvalMemory* memory, Allocator& allocator)
{
    if (memory != nullptr)
        allocator.Deallocate(memory);
}

ClipPlaybackEntry* CreateClipPlaybackEntries(Allocator& allocator, uint32_t count, uint32_t alignment)
{
    return NewRecordArray<ClipPlaybackEntry>(allocator, count, alignment);
}

void DestroyClipPlaybackEntries(ClipPlaybackEntry* entries, Allocator& allocator)
{
    if (entries != nullptr)
        allocator.Deallocate(entries);
}

void InitMotionRecord(MotionRecord& record)
{
    new (&record) MotionRecord();
}

void CopyMotionRecord(MotionRecord& destination, const MotionRecord& source, int32_t motion, int32_t human,
                      const HumanPoseMask& mask)
{
    // With motion 0, human 1 and word0 equal to 1, the delta, gravity weight and target are copied
    // but not the motion transforms; motion 2 alone copies just the delta and gravity weight.
    const bool humanRoot = human == 1 && HasRoot(mask);
    if (motion != 0 || humanRoot)
    {
        destination.m_DX = source.m_DX;
        destination.m_GravityWeight = source.m_GravityWeight;
    }
    if (motion == 1)
    {
        destination.m_MotionX = source.m_MotionX;
        destination.m_MotionStartX = source.m_MotionStartX;
        destination.m_MotionStopX = source.m_MotionStopX;
    }
    if (human == 1 && MaskHasAllLegMuscles(mask))
    {
        destination.m_PrevRootX = source.m_PrevRootX;
        destination.m_PrevLeftFootX = source.m_PrevLeftFootX;
        destination.m_PrevRightFootX = source.m_PrevRightFootX;
    }
    if (humanRoot)
        destination.m_TargetX = source.m_TargetX;
}
