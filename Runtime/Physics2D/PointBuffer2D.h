// A temporary buffer of 2D points for building shapes: small counts live on the stack (at most
// 124 blocks of 16 bytes), larger ones come from the memory manager.
#pragma once

#include <cstddef>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2f.h"

class PointBuffer2D {
public:
    enum { kStackBytes = 124 * 16, kStackPoints = kStackBytes / sizeof(Vector2f) };

    /// Room for count points.
    explicit PointBuffer2D(size_t count) : m_Heap(kMemPhysics)
    {
        if (count > size_t(kStackPoints))
        {
            m_Heap.resize_uninitialized(count);
            m_Points = m_Heap.data();
        }
    }
    PointBuffer2D(const PointBuffer2D&) = delete;
    PointBuffer2D& operator=(const PointBuffer2D&) = delete;

    Vector2f* data() { return m_Points; }
    Vector2f& operator[](size_t index) { return m_Points[index]; }

private:
    alignas(16) Vector2f m_Stack[kStackPoints];
    dynamic_array<Vector2f> m_Heap;
    Vector2f* m_Points = m_Stack;
};
