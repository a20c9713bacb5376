/*
 * Keeps vertex buffers in an intrusive doubly linked list and turns quads into 16-bit triangle
 * indices. Destruction unlinks a buffer, so the list holds no dangling entry.
 */
#include "Runtime/GfxDevice/VBO.h"

#include "Runtime/GfxDevice/GfxDeviceInternal.h"

#include <algorithm>

VBO::~VBO()
{
    Unlink();
}

bool VBO::HasStreamWithMode(int mode) const
{
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        if (m_StreamModes[stream] == mode && m_Streams[stream].channelMask != 0)
            return true;
    return false;
}

void VBO::LinkInto(VBO*& head)
{
    Unlink();
    // The address of the head is kept so that Unlink can update it when this is the first entry;
    // the head variable must outlive the link.
    m_ListHead = &head;
    m_ListNext = head;
    m_ListPrev = nullptr;
    if (head != nullptr)
        head->m_ListPrev = this;
    head = this;
}

void VBO::Unlink()
{
    if (m_ListHead == nullptr)
        return;
    if (m_ListPrev != nullptr)
        m_ListPrev->m_ListNext = m_ListNext;
    else
        *m_ListHead = m_ListNext;
    if (m_ListNext != nullptr)
        m_ListNext->m_ListPrev = m_ListPrev;
    m_ListHead = nullptr;
    m_ListNext = m_ListPrev = nullptr;
}

uint16_t* ExpandQuadsToTriangles(const uint16_t* quads, int quadCount, uint16_t* out, size_t outBytes)
{
    // Quads that do not fit whole are dropped, so callers should use the returned end pointer.
    // Corners 0, 1, 2, 3 become 0, 1, 2 and 0, 2, 3.
    const size_t fitting = outBytes / (kQuadTriangleIndices * sizeof(uint16_t));
    const size_t count = quadCount > 0 ? std::min(size_t(quadCount), fitting) : 0;
    for (size_t quad = 0; quad < count; ++quad) {
        const uint16_t* q = quads + quad * kQuadCorners;
        *out++ = q[0];
        *out++ = q[1];
        *out++ = q[2];
        *out++ = q[0];
        *out++ = q[2];
        *out++ = q[3];
    }
    return out;
}

// The caller provides room for six indices per quad. Quad 1 yields 5, 6, 4 and 6, 7, 4; 16-bit
// indices reach at most 16384 quads.
void FillQuadTriangleIndices(uint16_t* out, int quadCount)
{
    for (int quad = 0; quad < quadCount; ++quad) {
        const uint16_t first = uint16_t(kQuadCorners * quad);
        *out++ = uint16_t(first + 1);
        *out++ = uint16_t(first + 2);
        *out++ = first;
        *out++ = uint16_t(first + 2);
        *out++ = uint16_t(first + 3);
        *out++ = first;
    }
}
