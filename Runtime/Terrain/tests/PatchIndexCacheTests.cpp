// The stitched patch strips: every mask covers the 16 x 16 patch exactly once with one winding,
// the full mask is the 512 grid triangles, stitched sides skip their odd border vertices, and
// masks are read from their low four bits.
#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "Runtime/Meshes/TriangleStrips.h"
#include "Runtime/Terrain/PatchIndexCache.h"

#include <gtest/gtest.h>

namespace {

// One triangle in patch grid coordinates. Vertex number 17 * j + i splits into the row j and the
// column i, both from 0 to 16.
struct Triangle {
    int j[3];
    int i[3];
};

// Turns the strip of a mask into separate triangles. A null strip yields an empty list, which the
// coverage test rejects. The triangle count and the strict winding check both rely on the list
// being free of the zero-area triangles that join strip parts.
std::vector<Triangle> DecodeMask(int mask)
{
    int count = 0;
    const uint16_t* strip = GetPatchIndices(mask, count);
    std::vector<uint32_t> list;
    if (strip != nullptr)
        StripToTriangleList(strip, count, list);
    std::vector<Triangle> triangles;
    for (size_t k = 0; k + 2 < list.size(); k += 3)
    {
        Triangle t;
        for (int c = 0; c < 3; ++c)
        {
            // Undoes 17 * j + i: index 37 is row 2, column 3.
            t.j[c] = int(list[k + size_t(c)] / 17);
            t.i[c] = int(list[k + size_t(c)] % 17);
        }
        triangles.push_back(t);
    }
    return triangles;
}

/// Twice the signed area in (j, i).
int Cross(const Triangle& t)
{
    // The sign gives the winding. The half cell (0,0), (0,1), (1,1) yields 0 * 1 - 1 * 1 = -1, so
    // two triangles per cell add up to 2 in size.
    return (t.j[1] - t.j[0]) * (t.i[2] - t.i[0]) - (t.i[1] - t.i[0]) * (t.j[2] - t.j[0]);
}

// The point is inside when it lies on the same side of all three edges, whichever way the triangle
// winds. A point exactly on an edge is counted with the negative side, so callers have to pass
// points off the edges.
bool Contains(const Triangle& t, double j, double i)
{
    int sign = 0;
    for (int e = 0; e < 3; ++e)
    {
        const int n = (e + 1) % 3;
        const double side = (t.j[n] - t.j[e]) * (i - t.i[e]) - (t.i[n] - t.i[e]) * (j - t.j[e]);
        const int s = side > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

TEST(PatchIndexCache, EveryMaskCoversThePatchOnceWithOneWinding)
{
    // Points inside every cell, away from the grid's edges and diagonals.
    const double offsets[][2] = {{0.29, 0.61}, {0.71, 0.23}, {0.53, 0.88}, {0.12, 0.07}};
    for (int mask = 0; mask < 16; ++mask)
    {
        SCOPED_TRACE(mask);
        const std::vector<Triangle> triangles = DecodeMask(mask);
        ASSERT_FALSE(triangles.empty());
        int doubledArea = 0;
        for (const Triangle& t : triangles)
        {
            ASSERT_LT(Cross(t), 0) << "the interior quads' winding";
            // Every cross product is negative by now, so subtracting builds a positive sum. It
            // must reach twice the 256 cells.
            doubledArea -= Cross(t);
        }
        EXPECT_EQ(2 * 256, doubledArea);
        // The area sum alone would miss an overlap that makes up for a gap elsewhere. Counting the
        // triangles over four points of each cell tells them apart: 0 is a gap, 2 an overlap.
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i)
                for (const auto& offset : offsets)
                {
                    int covering = 0;
                    for (const Triangle& t : triangles)
                        covering += Contains(t, j + offset[0], i + offset[1]) ? 1 : 0;
                    ASSERT_EQ(1, covering) << "cell " << j << ", " << i;
                }
    }
}

TEST(PatchIndexCache, TheFullMaskIsTheGridsTriangles)
{
    const std::vector<Triangle> triangles = DecodeMask(kPatchAllSidesFull);
    EXPECT_EQ(512u, triangles.size());
    std::set<std::tuple<int, int, int>> expected, found;
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i)
        {
            // The cell's corners are d, d + 1, d + 17 and d + 18, and both triangles share the
            // diagonal from d to d + 18. The triples are written in ascending order to match the
            // sorted ones below.
            const int d = 17 * j + i;
            expected.insert({d, d + 1, d + 18});
            expected.insert({d, d + 17, d + 18});
        }
    for (const Triangle& t : triangles)
    {
        int v[3] = {17 * t.j[0] + t.i[0], 17 * t.j[1] + t.i[1], 17 * t.j[2] + t.i[2]};
        // A strip may start a triangle at any of its corners, so the corners are sorted and only
        // the set of three is compared. Winding is left to the coverage test.
        std::sort(v, v + 3);
        found.insert({v[0], v[1], v[2]});
    }
    EXPECT_EQ(expected, found);
}

TEST(PatchIndexCache, StitchedSidesUseOnlyTheirEvenBorderVertices)
{
    // Mask 0 stitches all four sides: 196 interior quads, 4 x 18 fan and 4 x 4 corner triangles.
    EXPECT_EQ(480u, DecodeMask(0).size());
    // A set bit means a full side: 5 has sides 0 and 2 full, 10 has 1 and 3, and 14 leaves only
    // side 0 stitched.
    for (int mask : {0, 5, 10, 14})
    {
        SCOPED_TRACE(mask);
        int count = 0;
        const uint16_t* strip = GetPatchIndices(mask, count);
        std::set<int> oddBorderSidesUsed;
        for (int k = 0; k < count; ++k)
        {
            // The raw strip is read here, so vertices that occur only in joining triangles are
            // checked as well. Corners have even coordinates, 0 or 16, and therefore count for no
            // side.
            const int j = strip[k] / 17, i = strip[k] % 17;
            if (j == 0 && i % 2 == 1)
                oddBorderSidesUsed.insert(0);
            if (j == 16 && i % 2 == 1)
                oddBorderSidesUsed.insert(1);
            if (i == 16 && j % 2 == 1)
                oddBorderSidesUsed.insert(2);
            if (i == 0 && j % 2 == 1)
                oddBorderSidesUsed.insert(3);
        }
        std::set<int> full;
        for (int side = 0; side < 4; ++side)
            if (mask & (1 << side))
                full.insert(side);
        EXPECT_EQ(full, oddBorderSidesUsed) << "exactly the full sides use their odd border vertices";
    }
}

TEST(PatchIndexCache, OnlyTheLowFourBitsOfTheMaskCount)
{
    int count5 = 0, count21 = 0;
    const uint16_t* five = GetPatchIndices(5, count5);
    // 21 differs from 5 only in bit 4. Equal pointers show that both masks reach the same stored
    // strip and not merely an equal one.
    const uint16_t* twentyOne = GetPatchIndices(16 + 5, count21);
    EXPECT_EQ(five, twentyOne);
    EXPECT_EQ(count5, count21);
    EXPECT_GT(count5, 0);
}

}  // namespace
