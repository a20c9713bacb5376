// The animator's frame recorder: a ring (or, with a frame count of 0, an unbounded list) of
// snapshots of its evaluation memory, each a relocatable blob stamped with the time since the first
// recorded frame, and the search for the snapshot to show at a given time so that a recording can
// be played back, also backwards. A fresh recorder has no frame buffer and refuses to record;
// StartRecording sizes one. Main thread only, outside the animator's evaluation jobs.
#pragma once

#include "Runtime/AnimatorCore/PlenwickAllocators.h"

#include <cstdint>
#include <vector>

struct AvatarEvalMemory;

class AvatarPlayback {
public:
    /// One recorded frame: its snapshot (null in an unused slot or when allocation failed) and its
    /// time in seconds from the first recorded frame.
    struct FrameEntry {
        void* snapshot = nullptr;
        float time = 0.0f;
    };
    enum { kNoFrameBuffer = -1, kUnboundedFrames = 0 };

    explicit AvatarPlayback(MemoryLabel label);
    virtual ~AvatarPlayback();
    AvatarPlayback(const AvatarPlayback&) = delete;
    AvatarPlayback& operator=(const AvatarPlayback&) = delete;

    /// Frees every snapshot and empties the frames; the indices stay as they are.
    void ClearFrames();
    /// Drops the frames and starts an empty recording of `frameCount` frames: a ring of that many
    /// empty slots for a count above 0, an unbounded list for 0; a negative count takes the frame
    /// buffer away again.
    void StartRecording(int32_t frameCount);
    /// Appends or overwrites one snapshot of the memory `deltaTime` seconds after the current
    /// frame (the first frame is at 0). Without a frame buffer it logs a warning and keeps
    /// everything as it was.
    void RecordFrame(float deltaTime, AvatarEvalMemory& memory);
    /// The snapshot to show at `time` (the newest whose time is not past it, the oldest before the
    /// recording, the newest past its end), which becomes the current frame, and its time in
    /// `frameTime`; null, with `frameTime` untouched, when nothing was recorded.
    const AvatarEvalMemory* FindFrame(float time, float& frameTime);

    /// The time of the current frame; -1 when there is none.
    float GetCursorTime() const;
    /// The time of the newest frame; -1 when there is no current frame.
    float GetStopTime() const;

    int32_t GetFrameCount() const { return m_FrameCount; }
    int32_t GetStartIndex() const { return m_StartIndex; }
    int32_t GetStopIndex() const { return m_StopIndex; }
    int32_t GetCursorIndex() const { return m_CursorIndex; }
    const std::vector<FrameEntry>& GetFrames() const { return m_Frames; }

private:
    /// The index after `index` in the ring (or the list).
    int32_t Next(int32_t index) const;

    std::vector<FrameEntry> m_Frames;
    int32_t m_FrameCount = kNoFrameBuffer;
    int32_t m_StartIndex = -1;
    int32_t m_StopIndex = -1;
    int32_t m_CursorIndex = -1;
    plenwick::memory::PlenwickAllocator m_Allocator;
};
