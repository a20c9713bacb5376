// Strips to lists and back, the stripifier's refusals, the radix sort's stable multi-key order
// and vertex welding.
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/RadixSort.h"
#include "Runtime/Meshes/TriangleStrips.h"
#include "Runtime/Meshes/VertexWelding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace {
typedef std::array<uint32_t, 3> Triangle;

/// A triangle rotated so that its smallest index comes first: the same triangle, same winding.
Triangle Canonical(uint32_t a, uint32_t b, uint32_t c)
{
    Triangle t = {a, b, c};
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

std::multiset<Triangle> TrianglesOf(const std::vector<uint32_t>& list)
{
    std::multiset<Triangle> triangles;
    for (size_t i = 0; i + 2 < list.size(); i += 3)
        triangles.insert(Canonical(list[i], list[i + 1], list[i + 2]));
    return triangles;
}

TEST(TriangleStripTest, StripsExpandWithAlternatingWindingAndSkipDegenerates)
{
    const uint16_t strip[] = {0, 1, 2, 3};
    std::vector<uint32_t> list;
    StripToTriangleList(strip, 4, list);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2, 1, 3}), list);

    const uint32_t degenerate[] = {0, 1, 2, 2, 3, 4};
    list.clear();
    StripToTriangleList(degenerate, 6, list);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 2, 4}), list) << "(2, 3, 4) is triangle 3, an odd one";
    EXPECT_EQ(2, CountTrianglesInStrip(degenerate, 6));

    uint16_t out[6] = {};
    EXPECT_EQ(out + 6, StripToTriangleList(strip, 4, out));
    EXPECT_EQ(2, out[3]);
    EXPECT_EQ(0, CountTrianglesInStrip(strip, 2));
}

/// The n triangles of the strip 0, 1, ..., n + 1 as a list, each in the strip's winding.
std::vector<uint32_t> Ribbon(uint32_t n)
{
    std::vector<uint32_t> list;
    for (uint32_t i = 0; i < n; ++i)
        list.insert(list.end(), {i + i % 2, i + 1 - i % 2, i + 2});
    return list;
}

TEST(TriangleStripTest, ListsBecomeOneStripWithTheSameTrianglesAndWinding)
{
    const struct {
        const char* name;
        std::vector<uint32_t> list;
        size_t stripLength;
    } cases[] = {
        {"quad", {0, 1, 2, 2, 1, 3}, 4},
        {"two separate triangles", {0, 1, 2, 3, 4, 5}, 0},
        {"fan of four", {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}, 0},
        {"grid of two quads", {0, 1, 3, 3, 1, 4, 1, 2, 4, 4, 2, 5}, 0},
        {"one triangle", {7, 8, 9}, 3},
        // Every tracking starts from the used flags: a long strip is found whole from either end.
        {"ribbon of 1000", Ribbon(1000), 1002},
        {"ribbon of 999", Ribbon(999), 1001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> strip;
        ASSERT_TRUE(TriangleListToStrip(c.list.data(), int(c.list.size()), strip));
        if (c.stripLength != 0) {
            EXPECT_EQ(c.stripLength, strip.size());
        }
        std::vector<uint32_t> back;
        StripToTriangleList(strip.data(), int(strip.size()), back);
        EXPECT_EQ(TrianglesOf(c.list), TrianglesOf(back));
    }
}

// (0, 1, 2) and (1, 0, 3) share the edge 0-1. Visiting (0, 1, 2) first, start edge 0-1 tracks
// (0, 1, 2) alone forward, then backwards from (2, 1, 0) across 1-0 to 3: (2, 1, 0, 3), whose first
// triangle runs against its winding, so the second and third vertices swap: (2, 0, 1, 3). The
// other start edges find no more triangles, and the first of equal strips stays.
TEST(TriangleStripTest, AStripExtendedAtItsStartSwapsItsSecondAndThirdVertices)
{
    const uint32_t list[] = {0, 1, 2, 1, 0, 3};
    std::vector<uint32_t> strip;
    ASSERT_TRUE(TriangleListToStrip(list, 6, strip));
    EXPECT_EQ((std::vector<uint32_t>{2, 0, 1, 3}), strip);
}

TEST(TriangleStripTest, GridsOfEverySizeKeepTheirTrianglesAndWinding)
{
    for (uint32_t side = 2; side <= 9; ++side) {
        SCOPED_TRACE(side);
        std::vector<uint32_t> list;
        for (uint32_t y = 0; y + 1 < side; ++y)
            for (uint32_t x = 0; x + 1 < side; ++x) {
                const uint32_t a = y * side + x, b = a + 1, c = a + side, d = c + 1;
                // Alternate the diagonal so that the adjacency is not uniform.
                if ((x + y) % 2 == 0)
                    list.insert(list.end(), {a, b, c, c, b, d});
                else
                    list.insert(list.end(), {a, b, d, a, d, c});
            }
        std::vector<uint32_t> strip;
        ASSERT_TRUE(TriangleListToStrip(list.data(), int(list.size()), strip));
        std::vector<uint32_t> back;
        StripToTriangleList(strip.data(), int(strip.size()), back);
        EXPECT_EQ(TrianglesOf(list), TrianglesOf(back));
        EXPECT_LT(strip.size(), list.size() + 2) << "shorter than the list it replaces";
        // Which strips the search finds beyond one quad depends on choices the algorithm leaves
        // open; the triangles and their winding are what must come back.
        if (side == 2) {
            EXPECT_EQ(4u, strip.size()) << "one quad: a single strip of four, nothing to join";
        }
    }
}

TEST(TriangleStripTest, EmptyListsAndEdgesOfThreeTrianglesAreRefused)
{
    std::vector<uint32_t> strip = {1, 2};
    EXPECT_FALSE(TriangleListToStrip(nullptr, 0, strip));
    EXPECT_TRUE(strip.empty());
    const uint32_t shared[] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    EXPECT_FALSE(TriangleListToStrip(shared, 9, strip));
    EXPECT_TRUE(strip.empty());
}

TEST(TriangleStripTest, RadixSortIsStableAcrossCallsAndOrdersSignedKeys)
{
    RadixSort sort;
    const uint32_t minor[] = {2, 1, 2, 1, 0};
    const uint32_t major[] = {1, 1, 0, 0, 1};
    sort.Sort(minor, 5);
    const uint32_t* order = sort.Sort(major, 5);
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 4, 1, 0}), std::vector<uint32_t>(order, order + 5));

    RadixSort signedSort;
    const int32_t values[] = {5, -3, 0, -300, 70000};
    uint32_t keys[5];
    std::copy(values, values + 5, keys);
    order = signedSort.Sort(keys, 5, true);
    EXPECT_EQ((std::vector<uint32_t>{3, 1, 2, 0, 4}), std::vector<uint32_t>(order, order + 5));
}

TEST(TriangleStripTest, WeldingMergesEqualPositionsAndRewritesIndices)
{
    // A cube of 24 vertices, four per face, on the eight corners.
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& face : faces) {
        const uint16_t first = uint16_t(positions.size());
        for (int corner : face)
            positions.push_back(Vector3f(float(corner & 1), float((corner >> 1) & 1), (corner & 4) ? 1.0f : -0.0f));
        for (int i : {0, 1, 2, 0, 2, 3})
            indices.push_back(uint16_t(first + i));
    }
    positions[0].z = 0.0f; // +0 and -0 are the same position
    std::vector<uint16_t> remap;
    ASSERT_TRUE(WeldVertices(positions, nullptr, indices, remap));
    EXPECT_EQ(8u, positions.size());
    EXPECT_EQ(24u, remap.size());
    for (uint16_t index : indices)
        EXPECT_LT(index, 8);
    EXPECT_EQ(remap[0], remap[8]) << "corner 0 of the first and third faces";

    std::vector<uint16_t> unchanged = indices;
    EXPECT_FALSE(WeldVertices(positions, nullptr, indices, remap));
    EXPECT_EQ(unchanged, indices);
}

TEST(TriangleStripTest, WeldingWithSkinKeepsVerticesOfDifferentWeights)
{
    std::vector<Vector3f> positions(3, Vector3f(1, 2, 3));
    std::vector<BoneInfluence> skin(3);
    skin[0].weight[0] = 1.0f;
    skin[1].weight[0] = 1.0f;
    skin[2].weight[0] = 0.5f;
    std::vector<uint16_t> indices = {0, 1, 2};
    std::vector<uint16_t> remap;
    ASSERT_TRUE(WeldVertices(positions, &skin, indices, remap));
    EXPECT_EQ(2u, positions.size());
    EXPECT_EQ(2u, skin.size());
    EXPECT_EQ((std::vector<uint16_t>{0, 0, 1}), indices);
    EXPECT_FLOAT_EQ(0.5f, skin[1].weight[0]);
}
}
