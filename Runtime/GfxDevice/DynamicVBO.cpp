/*
 * Checks shared by the dynamic buffers on both ends of a chunk loan. IsChunkRequestValid judges
 * the sizes before memory is looked for, and EndChunkLoan closes the loan and corrects the counts
 * in place. The lending side must set m_LendsChunk and both chunk maxima first, as EndChunkLoan
 * measures against them.
 */
#include "Runtime/GfxDevice/DynamicVBO.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GfxDeviceInternal.h"

#include <algorithm>

bool DynamicVBO::IsChunkRequestValid(int maxVertices, int maxIndices, DynamicVBORenderMode renderMode)
{
    if (maxVertices < 0 || maxIndices < 0) {
        ErrorString("Dynamic vertex chunk requested with a negative size");
        return false;
    }
    if (renderMode == kDrawQuads && maxVertices > kMaxQuads * kQuadCorners) {
        ErrorString(FormatString("Dynamic vertex chunk of %d quad vertices is larger than the %d that can be drawn",
                                 maxVertices, kMaxQuads * kQuadCorners)
                        .c_str());
        return false;
    }
    return true;
}

bool DynamicVBO::EndChunkLoan(int& vertexCount, int& indexCount)
{
    if (!m_LendsChunk) {
        ErrorString("ReleaseChunk called without a chunk");
        return false;
    }
    // Cleared before the counts are checked, so bad counts still end the loan and the next
    // ReleaseChunk fails.
    m_LendsChunk = false;
    if (vertexCount < 0 || vertexCount > m_ChunkMaxVertices || indexCount < 0 || indexCount > m_ChunkMaxIndices) {
        ErrorString("ReleaseChunk counts exceed the chunk; the chunk is cut to its size");
        vertexCount = std::max(0, std::min(vertexCount, int(m_ChunkMaxVertices)));
        indexCount = std::max(0, std::min(indexCount, int(m_ChunkMaxIndices)));
    }
    return true;
}
