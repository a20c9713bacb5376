/*
 * Checks that a clip's stored arrays agree with their counts, and adds up its curves. ValidateClip
 * looks at the streamed part first and at the dense part just when that passed, so it reports one
 * fault at most. The constant part needs no check, as its curve count is the length of its array.
 */
#include "Runtime/AnimatorCore/Clip.h"

namespace {
/// Frames of (time, key count n, n keys of curve index and four coefficients), one after another.
const char* FindStreamedClipFault(const StreamedClip& streamed)
{
    const uint64_t words = streamed.data.count;
    uint64_t frame = 0;
    while (frame < words)
    {
        if (frame + 2 > words)
            return "a streamed frame is cut off";
        const int32_t keys = int32_t(streamed.data[uint32_t(frame + 1)]);
        // The sum is done in 64 bits, so a huge key count cannot wrap around: in a stream of 12
        // words a frame at 0 may hold 2 keys (2 + 5 * 2 = 12), not 3.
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

const char* FindDenseClipFault(const DenseClip& dense)
{
    if (dense.m_CurveCount > 0 && dense.m_FrameCount < 1)
        return "the dense clip has curves but no frames";
    if (int64_t(dense.m_FrameCount) * int64_t(dense.m_CurveCount) != int64_t(dense.m_SampleArray.count))
        return "the dense samples are not the dense clip's frames times its curves";
    return nullptr;
}
}

uint32_t GetClipCurveCount(const Clip& clip)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.data.count;
}

bool ValidateClip(const Clip& clip, const char** fault)
{
    const char* found = FindStreamedClipFault(clip.m_StreamedClip);
    if (found == nullptr)
        found = FindDenseClipFault(clip.m_DenseClip);
    if (fault != nullptr)
        *fault = found;
    return found == nullptr;
}
