/*
 * Keeps copies of an animator's evaluation memory in frame slots and finds the one that belongs to
 * a given time. The start and stop indices bound the recorded range, while the cursor is the frame
 * last recorded or last found and the place from which recording goes on. The frames own their
 * snapshots, which are freed when a slot is overwritten, on clearing and on destruction.
 */
#include "Runtime/Animator/AvatarPlayback.h"

#include "Runtime/Animator/EvaluationMemoryBlob.h"
#include "Runtime/Core/Log/LogAssert.h"

#include <cstring>

AvatarPlayback::AvatarPlayback(MemoryLabel label) : m_Allocator(label)
{
}

AvatarPlayback::~AvatarPlayback()
{
    ClearFrames();
}

void AvatarPlayback::ClearFrames()
{
    for (FrameEntry& entry : m_Frames)
        if (entry.snapshot != nullptr)
            m_Allocator.Deallocate(entry.snapshot);
    m_Frames.clear();
}

void AvatarPlayback::StartRecording(int32_t frameCount)
{
    ClearFrames();
    m_FrameCount = frameCount < 0 ? int32_t(kNoFrameBuffer) : frameCount;
    if (m_FrameCount > 0)
        m_Frames.resize(size_t(m_FrameCount));
    // ClearFrames leaves the indices alone, so they are reset here. A start index of -1 is how
    // RecordFrame and FindFrame recognise an empty recording.
    m_StartIndex = m_StopIndex = m_CursorIndex = -1;
}

int32_t AvatarPlayback::Next(int32_t index) const
{
    // In a ring of 4, index 3 is followed by 0. Index -1 gives 0 in both modes, which puts the
    // first frame in slot 0.
    return m_FrameCount > 0 ? (index + 1) % m_FrameCount : index + 1;
}

void AvatarPlayback::RecordFrame(float deltaTime, AvatarEvalMemory& memory)
{
    if (m_FrameCount == kNoFrameBuffer)
    {
        WarningString("Could not record Animator. Frame allocation has failed.");
        return;
    }
    FrameEntry entry;
    entry.time = m_StartIndex == -1 ? 0.0f : m_Frames[size_t(m_CursorIndex)].time + deltaTime;

    BlobBytes blob(kMemDynamicArray);
    WriteEvaluationMemoryBlob(memory, blob);
    entry.snapshot = m_Allocator.Allocate(uint32_t(blob.size()), 16);
    // When the allocation fails the frame is still recorded with its time, but with a null
    // snapshot.
    if (entry.snapshot != nullptr)
        std::memcpy(entry.snapshot, blob.data(), blob.size());

    const int32_t slot = Next(m_CursorIndex);
    m_CursorIndex = slot;
    // A full ring gives up its oldest frame: with 3 slots filled, the fourth frame lands in slot 0
    // and the start moves to 1.
    if (slot == m_StartIndex || m_StartIndex == -1)
        m_StartIndex = m_StartIndex == -1 ? 0 : Next(m_StartIndex);
    m_StopIndex = slot;
    if (m_FrameCount == kUnboundedFrames)
    {
        m_Frames.push_back(entry);
        return;
    }
    FrameEntry& target = m_Frames[size_t(slot)];
    if (target.snapshot != nullptr)
        m_Allocator.Deallocate(target.snapshot);
    target = entry;
}

const AvatarEvalMemory* AvatarPlayback::FindFrame(float time, float& frameTime)
{
    if (m_StartIndex == -1)
        return nullptr;
    int32_t answer = m_StopIndex;
    for (int32_t index = m_StartIndex;; index = Next(index))
    {
        if (m_Frames[size_t(index)].time > time)
        {
            // The first frame past `time` ends the search and the one before it is the answer:
            // with frames at 0, 1 and 2, a time of 1.5 stops at 2 and gives 1. In a ring, the slot
            // before 0 is the last one.
            answer = index == m_StartIndex ? m_StartIndex : (m_FrameCount > 0 ? (index + m_FrameCount - 1) % m_FrameCount
                                                                                : index - 1);
            break;
        }
        if (index == m_StopIndex)
            break;
    }
    m_CursorIndex = answer;
    frameTime = m_Frames[size_t(answer)].time;
    return static_cast<const AvatarEvalMemory*>(m_Frames[size_t(answer)].snapshot);
}

float AvatarPlayback::GetCursorTime() const
{
    return m_CursorIndex == -1 ? -1.0f : m_Frames[size_t(m_CursorIndex)].time;
}

float AvatarPlayback::GetStopTime() const
{
    return m_CursorIndex == -1 ? -1.0f : m_Frames[size_t(m_StopIndex)].time;
}
