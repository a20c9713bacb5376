// The records of sprite outline generation: the bit grid the alpha mask is traced on, and the
// traced outline with its per-point simplification state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector2f.h"

/// One bit per cell in row-major order; coordinates outside the grid are ignored (and test false).
class OutlineBitGrid {
public:
    OutlineBitGrid(int width, int height)
        : m_Width(width > 0 ? width : 0), m_Height(height > 0 ? height : 0),
          m_Bits((size_t(m_Width) * size_t(m_Height) + 63) / 64, 0)
    {
    }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    bool Test(int x, int y) const { return Contains(x, y) && (m_Bits[Word(x, y)] & Bit(x, y)) != 0; }
    void Set(int x, int y)
    {
        if (Contains(x, y))
            m_Bits[Word(x, y)] |= Bit(x, y);
    }
    void Clear(int x, int y)
    {
        if (Contains(x, y))
            m_Bits[Word(x, y)] &= ~Bit(x, y);
    }
    void Toggle(int x, int y)
    {
        if (Contains(x, y))
            m_Bits[Word(x, y)] ^= Bit(x, y);
    }
    /// The first set cell in row-major order; false when none is set.
    bool FindFirstSet(int& x, int& y) const;

private:
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    size_t Index(int x, int y) const { return size_t(x) + size_t(y) * size_t(m_Width); }
    size_t Word(int x, int y) const { return Index(x, y) / 64; }
    uint64_t Bit(int x, int y) const { return uint64_t(1) << (Index(x, y) % 64); }

    int m_Width;
    int m_Height;
    std::vector<uint64_t> m_Bits;
};

/// One vertex of a traced outline.
struct OutlinePoint {
    float x = 0.0f;
    float y = 0.0f;
    float normalX = 0.0f;
    float normalY = 0.0f;
    /// 1 or -1 (ComputeConvexity).
    int convexity = 1;
    float accumulatedError = 0.0f;
    /// -1: may not be removed.
    float cost = 0.0f;
    float moveDistance = 0.0f;
};
static_assert(sizeof(OutlinePoint) == 32, "outline points are 32 bytes");

enum : char {
    kOutlineSolid = '+',
    kOutlineHole = '-'
};

struct TracedOutline {
    std::vector<OutlinePoint> points;
    /// Size of the cropped block the outline was traced in.
    int sourceWidth = 0;
    int sourceHeight = 0;
    /// kOutlineSolid or kOutlineHole.
    char type = kOutlineSolid;
    /// Absolute area in pixels.
    float area = 0.0f;
    /// Bounds of the reduced points, clamped into the block.
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    /// The points after the chain reduction; simplification always restarts from them.
    std::vector<OutlinePoint> referencePoints;
    /// Indices whose cost must be recomputed.
    std::vector<int> dirtyIndices;
};

/// The unit normal of point i (indices wrap; at least 3 points): the sum of the perpendiculars of
/// its two edges, normalised; degenerate terms or sums give (0, 0).
Vector2f ComputeVertexNormal(const std::vector<OutlinePoint>& points, int i);
