// The height map's queries: clamped samples, the two triangles of a cell, border normals, heights
// carried into linked neighbours, patch numbering, the patch vertex upload, and the manager's
// height and size queries.
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Terrain/tests/TerrainDataBuilder.h"
#include "Runtime/Terrain/tests/TerrainTestSupport.h"

namespace {

using HeightmapTest = TerrainTest;

/// A buffer that keeps a copy of what it was handed.
class CapturingVBO : public VBO {
public:
    // Copies both the description and the bytes, because the buffer belongs to the caller and the
    // tests read the data after the upload has returned.
    void UpdateVertexData(const VertexBufferData& data) override
    {
        vertices = data;
        bytes.assign(data.buffer, data.buffer + data.bufferSize);
    }
    void UpdateIndexData(const IndexBufferData& data) override
    {
        // The range is copied out by count, so the captured list holds exactly the indices of the
        // latest upload and nothing left from an earlier one.
        indices.assign(data.indices, data.indices + data.count);
        topologyMask = data.topologyMask;
    }
    void DrawVBO(const VertexChannelBindings&, size_t, int, GfxPrimitiveType, int, int) override {}
    void DrawCustomIndices(const VertexChannelBindings&, const uint16_t*, int, GfxPrimitiveType, int, int,
                           int) override
    {
    }
    // Mapping is refused, so what a test finds here can only have come through the two Update
    // calls.
    bool MapStream(VertexStreamData&, int) override { return false; }
    void UnmapStream(int) override {}
    bool IsVertexBufferLost() const override { return false; }

    // A member-wise copy: its buffer pointer still refers to the caller's memory. Read streams and
    // channels here, but read vertex contents from bytes.
    VertexBufferData vertices;
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> indices;
    uint32_t topologyMask = 0;
};

// Reads three floats at a byte offset. Going through memcpy avoids any alignment demand on the
// byte vector. The caller must keep offset + 12 within the vector, as nothing is checked here.
Vector3f ReadVector3(const std::vector<uint8_t>& bytes, size_t offset)
{
    Vector3f value;
    std::memcpy(&value, &bytes[offset], sizeof(value));
    return value;
}

/// A 2 x 2 map (one cell) with corner heights 0, 10, 20, 30 world units at (0,0), (1,0), (0,1), (1,1).
void MakeOneCell(Heightmap& map)
{
    // World height is sample * scale.y / 32766, so a y scale of 32766 makes one raw sample step
    // one world unit and lets the tests state corner heights as whole numbers.
    map.SetResolution(2, 2, 0, Vector3f(1, 32766, 1));
    // Sample (x, z) at z + 2x: (0,0), (0,1), (1,0), (1,1).
    const int16_t heights[4] = {0, 20, 10, 30};
    map.GetHeights().assign(heights, heights + 4);
    // A map of zero levels has a single patch, so it gets one error value and one min/max pair.
    map.GetPrecomputedError().push_back(0.0f);
    map.GetMinMaxPatchHeights().push_back(0.0f);
    // Patch limits are stored as fractions of the full sample range, not in world units: the
    // highest corner is 30, hence 30 / 32766.
    map.GetMinMaxPatchHeights().push_back(30.0f / 32766.0f);
    // A failed ASSERT leaves only this helper, not the test that called it. The test would run on,
    // with the failure recorded.
    ASSERT_TRUE(map.CheckData());
}

TEST_F(HeightmapTest, SamplesOutsideTheGridAreClamped)
{
    TerrainData& asset = Make<TerrainData>();
    BuildTerrainHeights(asset.GetHeightmap(), TerrainShape::kRamp, 33, Vector3f(1, 40, 1));
    const Heightmap& map = asset.GetHeightmap();
    const int width = map.GetWidth();
    EXPECT_EQ(map.GetHeight(0, 3), map.GetHeight(-5, 3));
    EXPECT_EQ(map.GetHeight(width - 1, 3), map.GetHeight(width + 7, 3));
    EXPECT_EQ(map.GetHeight(4, 0), map.GetHeight(4, -1));
    EXPECT_NE(map.GetHeight(0, 3), map.GetHeight(width - 1, 3)) << "the ramp climbs along x";
    // Checks the conversion from raw sample to world height: the sample at (5, 9) times the y
    // scale of 40, divided by 32766.
    EXPECT_FLOAT_EQ(float(TerrainShapeSample(TerrainShape::kRamp, 33, 5, 9)) * 40.0f / 32766.0f,
                    map.GetHeight(5, 9));
    EXPECT_FLOAT_EQ(map.GetHeight(width - 1, width - 1), map.GetInterpolatedHeight(1.0f, 1.0f))
        << "the +1 neighbours of the last sample are clamped";
}

TEST_F(HeightmapTest, ACellIsTwoTrianglesSplitAlongItsDiagonal)
{
    TerrainData& asset = Make<TerrainData>();
    Heightmap& map = asset.GetHeightmap();
    MakeOneCell(map);
    // u runs along x and v along z, both as fractions of the whole map. With these corners the
    // surface is 10u + 20v: (0.5, 0.25) gives 5 + 5 = 10, and (0.25, 0.5) gives 2.5 + 10 = 12.5.
    // The last four cases are the corners themselves, so u or v equal to 1 must still be answered.
    struct Case {
        float u, v, height;
    } cases[] = {{0.5f, 0.25f, 10.0f}, {0.25f, 0.5f, 12.5f}, {0.5f, 0.5f, 15.0f}, {0, 0, 0}, {1, 0, 10}, {0, 1, 20},
                 {1, 1, 30}};
    for (const Case& c : cases)
        EXPECT_NEAR(c.height, map.GetInterpolatedHeight(c.u, c.v), 1e-4f) << c.u << ", " << c.v;
    // The size counts intervals, not samples: (2 - 1) * 1 along x and z, while y is the scale
    // itself.
    EXPECT_EQ(Vector3f(1, 32766, 1), map.GetSize());
}

TEST_F(HeightmapTest, AFlatMapPointsUpEverywhereAndARampLeansAgainstItsSlope)
{
    TerrainData& flat = Make<TerrainData>();
    BuildTerrainHeights(flat.GetHeightmap(), TerrainShape::kFlat, 33, Vector3f(2, 30, 3));
    // The positions take in 0 and 32, where a neighbouring sample lies off the grid and is
    // clamped. Uneven x and z scales must not tilt a flat normal either.
    for (int x : {0, 1, 16, 31, 32})
        for (int z : {0, 5, 32})
            EXPECT_EQ(Vector3f(0, 1, 0), flat.GetHeightmap().CalculateNormal(x, z)) << x << ", " << z;
    EXPECT_EQ(Vector3f(0, 1, 0), flat.GetHeightmap().GetInterpolatedNormal(0.3f, 0.7f));

    TerrainData& ramp = Make<TerrainData>();
    BuildTerrainHeights(ramp.GetHeightmap(), TerrainShape::kRamp, 33, Vector3f(1, 32, 1));
    // The gradient weights the three rows 1, 2, 1 and spans two samples, so a slope of 1 gives (1
    // + 2 + 1) * 2 = 8. The tolerance leaves room for whole-number samples: one unit here is 32766
    // / 32 = 1023.94 raw steps, which cannot be stored exactly.
    const Vector3f normal = ramp.GetHeightmap().CalculateNormal(10, 10);
    // The ramp climbs one unit per sample along x: gx = 8, so n = (-8, 8, 0) / |.|.
    EXPECT_NEAR(-std::sqrt(0.5f), normal.x, 1e-3f);
    EXPECT_NEAR(std::sqrt(0.5f), normal.y, 1e-3f);
    EXPECT_NEAR(0.0f, normal.z, 1e-6f);
}

// Walks a small chain of link records, left to right to top, and compares what the left map
// reports beyond its own grid with what the other maps hold there. Coordinates stay in the asking
// map's frame and shift by 32, the number of intervals, for each border crossed.
TEST_F(HeightmapTest, HeightsAndNormalsAcrossALinkedNeighbourAreTheNeighbours)
{
    TerrainData& left = Make<TerrainData>();
    TerrainData& right = Make<TerrainData>();
    TerrainData& top = Make<TerrainData>();
    // Two hill maps side by side agree along their shared border column.
    BuildTerrainHeights(left.GetHeightmap(), TerrainShape::kSineHills, 33, Vector3f(1, 10, 1));
    BuildTerrainHeights(right.GetHeightmap(), TerrainShape::kSineHills, 33, Vector3f(1, 10, 1));
    BuildTerrainHeights(top.GetHeightmap(), TerrainShape::kRamp, 33, Vector3f(1, 10, 1));
    TerrainNeighbourLinks leftLinks, rightLinks, topLinks;
    leftLinks.terrainData = &left;
    rightLinks.terrainData = &right;
    topLinks.terrainData = &top;
    // Links go one way, so both directions between left and right are set by hand. The lookups
    // below leave right through its top side but do not come back from top, so topLinks needs no
    // link of its own.
    leftLinks.sides[TerrainNeighbourLinks::kRight] = &rightLinks;
    rightLinks.sides[TerrainNeighbourLinks::kLeft] = &leftLinks;
    // Lets a lookup cross two borders: from left, (35, 34) becomes column 35 - 32 = 3 in the right
    // map, then row 34 - 32 = 2 in the top one.
    rightLinks.sides[TerrainNeighbourLinks::kTop] = &topLinks;
    const Heightmap& map = left.GetHeightmap();
    const Heightmap& rightMap = right.GetHeightmap();
    // Column 33 of the left map is column 1 of the right one (they share the border column).
    EXPECT_EQ(rightMap.GetHeight(1, 4), map.GetHeightAcrossNeighbours(33, 4, &leftLinks));
    // Column 37 is 37 - 32 = 5 in the right map, so the lookup reaches deeper than the first
    // column past the border.
    EXPECT_EQ(rightMap.GetHeight(5, 4), map.GetHeightAcrossNeighbours(37, 4, &leftLinks));
    // The opposite direction: column -1 of the right map is -1 + 32 = 31 of the left one, the last
    // column before the shared border.
    EXPECT_EQ(map.GetHeight(31, 4), rightMap.GetHeightAcrossNeighbours(-1, 4, &rightLinks));
    // Past the right map's top: its top neighbour, through the record reached.
    EXPECT_EQ(top.GetHeightmap().GetHeight(3, 2), map.GetHeightAcrossNeighbours(35, 34, &leftLinks));
    // No link below: clamped.
    EXPECT_EQ(map.GetHeight(3, 0), map.GetHeightAcrossNeighbours(3, -4, &leftLinks));
    // Without link records the lookup behaves like GetHeight, and column 33 is clamped to 32.
    EXPECT_EQ(map.GetHeight(32, 4), map.GetHeightAcrossNeighbours(33, 4, nullptr));
    // A neighbour whose data does not resolve is absent.
    TerrainNeighbourLinks unresolved;
    // No object carries this id, so the record exists while its reference resolves to null. The
    // lookup has to check the data and not just the link.
    unresolved.terrainData = PPtr<TerrainData>(123456);
    TerrainNeighbourLinks lonely;
    lonely.sides[TerrainNeighbourLinks::kRight] = &unresolved;
    EXPECT_EQ(map.GetHeight(32, 4), map.GetHeightAcrossNeighbours(33, 4, &lonely));

    // Column 32 of the left map and column 0 of the right one are the same place. The left side
    // borrows column 33 from its neighbour and the right side column -1, so both work from the
    // same heights and have to agree, or the lighting would show a seam.
    const Vector3f across = map.CalculateNormalAcrossNeighbours(32, 10, &leftLinks);
    const Vector3f mirrored = rightMap.CalculateNormalAcrossNeighbours(0, 10, &rightLinks);
    EXPECT_NEAR(mirrored.x, across.x, 1e-6f);
    EXPECT_NEAR(mirrored.y, across.y, 1e-6f);
    EXPECT_NEAR(mirrored.z, across.z, 1e-6f);
    // The plain normal reads column 32 again in place of the missing column 33. The visible
    // difference shows that the agreement above comes from the links.
    EXPECT_GT(std::fabs(map.CalculateNormal(32, 10).x - across.x), 1e-3f) << "clamped, the border normal differs";
}

TEST_F(HeightmapTest, PatchIndicesRunFromTheFinestLevelToTheRoot)
{
    // Five levels start at 32 x 32 patches and halve each side per level: 1024, 256, 64, 16, 4 and
    // 1. Each base is the sum of the counts before it, for example 1024 + 256 = 1280 for level 2.
    const int64_t expected[] = {0, 1024, 1280, 1344, 1360, 1364};
    for (int level = 0; level <= 5; ++level)
        EXPECT_EQ(expected[level], Heightmap::PatchIndexBase(5, level)) << level;
    TerrainData& asset = Make<TerrainData>();
    // 513 samples are 32 patches of 16 intervals plus the closing sample, and 32 halves five times
    // down to the single root patch.
    BuildTerrainHeights(asset.GetHeightmap(), TerrainShape::kSineHills, 513, Vector3f(1, 60, 1));
    const Heightmap& map = asset.GetHeightmap();
    EXPECT_EQ(5, map.GetLevels());
    // One error per patch over the whole pyramid: the root's index 1364 plus one.
    EXPECT_EQ(1365u, asset.GetHeightmap().GetPrecomputedError().size());
    EXPECT_EQ(1364, map.GetPatchIndex(0, 0, 5));
    // Within a level the index is x + y * patches per side. Level 1 has 16 per side, so (3, 2) is
    // 35 places after the base.
    EXPECT_EQ(1024 + 3 + 2 * 16, map.GetPatchIndex(3, 2, 1));
    EXPECT_EQ(0.0f, map.GetPatchError(7, 9, 0)) << "the finest patches are drawn from every sample";
    EXPECT_GT(map.GetPatchError(0, 0, 5), map.GetPatchError(0, 0, 1)) << "coarser levels deviate more";
    // Level 4 has two patches per side, each 256 samples wide. Patch 1 runs from 256 to 512 along
    // x, so its centre is 384 and its half size 128.
    const AABB bounds = map.GetPatchBounds(1, 0, 4);
    EXPECT_FLOAT_EQ(256.0f + 128.0f, bounds.GetCenter().x);
    EXPECT_FLOAT_EQ(128.0f, bounds.GetExtent().z);
    EXPECT_GT(bounds.GetExtent().y, 0.0f);
}

TEST_F(HeightmapTest, APatchUploadsItsVerticesInterleavedInStripOrder)
{
    TerrainData& asset = Make<TerrainData>();
    BuildTerrainHeights(asset.GetHeightmap(), TerrainShape::kRamp, 129, Vector3f(2, 50, 3));
    const Heightmap& map = asset.GetHeightmap();
    CapturingVBO vbo;
    PatchMeshRecord record;
    // Patch (1, 2) at level 1, without neighbour links. A level 1 patch still has 17 x 17 = 289
    // vertices, but takes every second sample of the map.
    map.UpdatePatchMesh(vbo, record, 1, 2, 1, nullptr);
    EXPECT_EQ(289, record.vertexCount);
    EXPECT_EQ(289, vbo.vertices.vertexCount);
    // Position takes 12 bytes, the normal 12 and the uv 8, which gives the stride of 32 and places
    // the uv at byte 24.
    EXPECT_EQ(32, vbo.vertices.streams[0].stride);
    EXPECT_EQ(289u * 32u, vbo.bytes.size());
    const ChannelInfo& uv0 = vbo.vertices.channels[kShaderChannelTexCoord0];
    EXPECT_EQ(24, uv0.offset);
    // Both uv channels describe the same bytes, so the second set costs no space in the vertex.
    EXPECT_TRUE(uv0 == vbo.vertices.channels[kShaderChannelTexCoord1]) << "the second uv is the first";
    EXPECT_FALSE(vbo.vertices.channels[kShaderChannelColor].IsValid());
    EXPECT_FALSE(vbo.vertices.channels[kShaderChannelTangent].IsValid());
    for (int j : {0, 5, 16})
        for (int i : {0, 11, 16})
        {
            SCOPED_TRACE(std::to_string(j) + ", " + std::to_string(i));
            // j, the step along x, is the slow index. Vertex (5, 11) is 17 * 5 + 11 = 96 and
            // starts at byte 3072.
            const size_t vertex = size_t(17 * j + i);
            // Back from patch vertex to map sample: 16 intervals per patch, times 2 for level 1.
            // Vertex (5, 11) is sample ((16 + 5) * 2, (32 + 11) * 2) = (42, 86), at world x 84 and
            // z 258.
            const int sx = (16 * 1 + j) * 2, sz = (16 * 2 + i) * 2;
            const Vector3f position = ReadVector3(vbo.bytes, vertex * 32);
            EXPECT_FLOAT_EQ(float(sx) * 2.0f, position.x);
            EXPECT_FLOAT_EQ(map.GetHeight(sx, sz), position.y);
            EXPECT_FLOAT_EQ(float(sz) * 3.0f, position.z);
            const Vector3f normal = ReadVector3(vbo.bytes, vertex * 32 + 12);
            EXPECT_FLOAT_EQ(map.CalculateNormal(sx, sz).x, normal.x);
            float uv[2];
            std::memcpy(uv, &vbo.bytes[vertex * 32 + 24], 8);
            // The uv spans the whole terrain and not the patch, so it divides by the map's 128
            // intervals: sample 42 gives 0.328.
            EXPECT_FLOAT_EQ(float(sx) / 128.0f, uv[0]);
            EXPECT_FLOAT_EQ(float(sz) / 128.0f, uv[1]);
        }
    const AABB expected = map.GetPatchBounds(1, 2, 1);
    EXPECT_EQ(expected.GetCenter(), record.bounds.GetCenter());

    // Mask 15 sets all four side bits, so no side is stitched to a coarser neighbour.
    map.UpdatePatchIndices(vbo, record, 15);
    EXPECT_EQ(int(vbo.indices.size()), record.indexCount);
    EXPECT_EQ(1, record.primitiveType);
    // The topology mask has the bit numbered by the primitive type, so it must move together with
    // record.primitiveType.
    EXPECT_EQ(1u << 1, vbo.topologyMask);
}

TEST_F(HeightmapTest, TheManagerAnswersHeightsInsideTheTerrainRectangleOnly)
{
    ITerrainManager* manager = PublishedTerrainManager();
    ASSERT_NE(nullptr, manager);
    TerrainData& asset = Make<TerrainData>();
    MakeOneCell(asset.GetHeightmap());
    // Only the scale changes while the dimensions stay 2 x 2. The cases below count on the corner
    // samples surviving this call.
    asset.GetHeightmap().SetResolution(2, 2, 0, Vector3f(4, 32766, 8));
    EXPECT_EQ(Vector3f(4, 32766, 8), manager->GetTerrainSize(asset.GetHeightmap()));
    const Vector3f origin(10, 5, 20);
    // The point is taken relative to the origin and divided by the size: (12, 22) is u = 2 / 4 and
    // v = 2 / 8, which the cell maps to 10, plus the origin's y of 5. The point's own y plays no
    // part. The far edges at x 14 and z 28 still belong to the terrain, while 9.99 and 28.01 fall
    // outside.
    struct Case {
        Vector3f point;
        int answer;
        float height;
    } cases[] = {{Vector3f(10, 0, 20), 1, 5.0f},         {Vector3f(14, 0, 28), 1, 35.0f},
                 {Vector3f(10, 0, 28), 1, 25.0f},        {Vector3f(14, 0, 20), 1, 15.0f},
                 {Vector3f(12, 0, 22), 1, 5.0f + 10.0f}, {Vector3f(11, 0, 24), 1, 5.0f + 12.5f}, {Vector3f(9.99f, 0, 24), 0, 0.0f},
                 {Vector3f(12, 0, 28.01f), 0, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.point.x) + ", " + ::testing::PrintToString(c.point.z));
        // A value no case expects as a height, so an answer of 0 can be seen to leave the output
        // untouched.
        float height = -1.0f;
        ASSERT_EQ(c.answer, manager->ComputeHeight(&asset, origin, c.point, height));
        if (c.answer == 1)
            EXPECT_NEAR(c.height, height, 1e-3f);
        else
            EXPECT_EQ(-1.0f, height) << "left alone";
    }
    float height = -1.0f;
    EXPECT_EQ(0, manager->ComputeHeight(nullptr, origin, Vector3f(12, 0, 22), height));
    // The parameter type admits other objects than terrain data, so the manager has to check what
    // it was given and answer 0 for a game object.
    GameObject& notTerrain = NewObject();
    EXPECT_EQ(0, manager->ComputeHeight(&notTerrain, origin, Vector3f(12, 0, 22), height));
}

}  // namespace
