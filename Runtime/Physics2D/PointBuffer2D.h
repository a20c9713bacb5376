// A temporary buffer of 2D points for building shapes: small counts live on the stack (at most
// 124 blocks of 16 bytes), larger ones come from the memory manager's temporary allocator and go
// back to it at the end of the build; 16-byte aligned either way.
#pragma once

#include <cstddef>

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

class PointBuffer2D {
public:
    enum { kStackBytes = 124 * 16, kStackPoints = kStackBytes / sizeof(Vector2f) };

    /// Room for count points.
    explicit PointBuffer2D(size_t count)
    {
        if (count > size_t(kStackPoints))
            m_Points = static_cast<Vector2f*>(ORVEL_MALLOC_ALIGNED(kMemTempAlloc, count * sizeof(Vector2f), 16));
    }
    ~PointBuffer2D()
    {
        if (m_Points != m_Stack)
            ORVEL_FREE(kMemTempAlloc, m_Points);
    }
    PointBuffer2D(const PointBuffer2D&) = delete;
    PointBuffer2D& operator=(const PointBuffer2D&) = delete;

    Vector2f* data() { return m_Points; }
    Vector2f& operator[](size_t index) { return m_Points[index]; }

private:
    alignas(16) Vector2f m_Stack[kStackPoints];
    Vector2f* m_Points = m_Stack;
};
