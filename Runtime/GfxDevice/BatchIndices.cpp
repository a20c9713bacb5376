/*
 * Assembles the 16-bit index lists of batches, either by appending ranges unchanged to a growing
 * list or by shifting a mesh's indices to a new vertex base.
 */
#include "Runtime/GfxDevice/BatchIndices.h"

#include <cstring>

void AppendStaticBatchIndices(uint16_t* dst, int& count, const uint16_t* src, int n, bool isStrip)
{
    if (n <= 0)
        return;
    if (isStrip && count > 0)
    {
        dst[count] = dst[count - 1];
        dst[count + 1] = src[0];
        count += 2;
    }
    std::memcpy(dst + count, src, size_t(n) * sizeof(uint16_t));
    count += n;
    // Five indices leave count at 6, so the next strip's two joining indices fill 6 and 7 and its
    // own start at the even position 8.
    if (isStrip && (n & 1) != 0)
    {
        dst[count] = dst[count - 1];
        ++count;
    }
}

int CopyIndicesWithOffset(uint16_t* dst, const uint16_t* srcBase, size_t firstByte, int n, int firstVertex,
                          int batchVertexBase, bool isStrip)
{
    if (n <= 0)
        return 0;
    const uint16_t* src = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(srcBase) + firstByte);
    // Base 10 with first vertex 40 gives 65506; adding that to index 45 wraps to 15.
    const uint16_t offset = uint16_t(batchVertexBase - firstVertex);
    int written = 0;
    if (isStrip && batchVertexBase != 0)
    {
        // Reads before `dst`, so `dst` must point into a list that already holds an earlier strip.
        dst[0] = dst[-1];
        dst[1] = uint16_t(src[0] + offset);
        written = 2;
    }
    for (int i = 0; i < n; ++i)
        dst[written + i] = uint16_t(src[i] + offset);
    written += n;
    if (isStrip && (n & 1) != 0)
    {
        dst[written] = dst[written - 1];
        ++written;
    }
    return written;
}
