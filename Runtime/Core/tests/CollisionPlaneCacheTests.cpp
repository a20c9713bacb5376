// Collision plane cache: grid cells and direction indices, which queries share an entry, overwrite
// on insert, and keys that equal the hashes behind the map's empty and deleted markers.
#include "Runtime/Core/Collision/CollisionPlaneCache.h"
#include "Runtime/Core/Utilities/MurmurHash.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {
// Exact comparison is right here: planes are only stored and read back, never recomputed.
bool SamePlane(const Plane& a, const Plane& b)
{
    return a.normal == b.normal && a.distance == b.distance;
}
}

TEST(CollisionPlaneCache, DirectionIndexIsTheDominantAxisAndSign)
{
    // The index is twice the dominant axis, plus 1 unless that component is above zero. Ties go to
    // the earlier axis, so (1, 1, 1) gives 0 and (0, 2, 2) gives 2. The zero vector falls to x
    // and, not being positive, gives 1.
    struct Case {
        Vector3f v;
        int index;
    } cases[] = {
        {{1, 0, 0}, 0},   {{-1, 0, 0}, 1},  {{0, 0, 0}, 1},   {{1, 1, 1}, 0},    {{-1, 1, 1}, 1},
        {{0, 2, 2}, 2},   {{0, -2, 1}, 3},  {{0.1f, 1, -2}, 5}, {{0, 1, 2}, 4},  {{0, -0.0f, 0}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollisionPlaneCache::GetDirectionIndex(c.v), c.index) << c.v.x << "," << c.v.y << "," << c.v.z;
}

TEST(CollisionPlaneCache, CellsFloorAndAreFourTimesTaller)
{
    // x and z are divided by the size and y by four times the size, then floored. With size 2, (5,
    // 17, -5) becomes 2.5, 2.125 and -2.5, hence cell (2, 2, -3). Results outside the int32 range
    // saturate, and NaN gives INT32_MIN, so the conversion is defined for every input listed.
    struct Case {
        Vector3f position;
        float size;
        int32_t x, y, z;
    } cases[] = {
        {{0.5f, 0, 0}, 1, 0, 0, 0},
        {{-0.5f, 0, 0}, 1, -1, 0, 0},
        {{0, 3.9f, 0}, 1, 0, 0, 0},
        {{0, 4.0f, 0}, 1, 0, 1, 0},
        {{0, -0.1f, 2.5f}, 1, 0, -1, 2},
        {{5, 17, -5}, 2, 2, 2, -3},
        {{1e30f, -1e30f, 0}, 1, INT32_MAX, INT32_MIN, 0},
        {{NAN, 0, INFINITY}, 1, INT32_MIN, 0, INT32_MAX},
    };
    for (const Case& c : cases)
    {
        CollisionCell cell = CollisionPlaneCache::GetCell(c.position, c.size);
        EXPECT_EQ(cell.x, c.x) << c.position.x;
        EXPECT_EQ(cell.y, c.y) << c.position.y;
        EXPECT_EQ(cell.z, c.z) << c.position.z;
    }
}

TEST(CollisionPlaneCache, KeyHashesTheCellWithTheEngineSeed)
{
    EXPECT_EQ(uint32_t(kCollisionCellHashSeed), 409413374u);
    EXPECT_EQ(uint32_t(kCollisionCellHashSeed >> 32), 0xdeadbeefu);
    // The hash covers the three coordinates as 12 contiguous bytes in x, y, z order. The direction
    // index is XORed in afterwards, which gives the six directions of one cell six different keys.
    int32_t coordinates[3] = {3, -4, 5};
    EXPECT_EQ(CollisionPlaneCache::ComputeKey(CollisionCell{3, -4, 5}, 5),
              MurmurHash64A(coordinates, 12, kCollisionCellHashSeed) ^ 5u);
}

TEST(CollisionPlaneCache, QueriesOfOneCellAndDirectionShareOneEntry)
{
    CollisionPlaneCache cache;
    EXPECT_EQ(cache.GetBucketCount(), 32u);
    const float size = 1.0f;
    Plane floor(0, 1, 0, 0), wall(1, 0, 0, -2);
    ASSERT_TRUE(cache.Insert({0.2f, 0.5f, 0.2f}, {1, 0.5f, 0}, floor, 1, 2, size));

    Plane plane;
    int a = 0, b = 0;
    // 3.5 / 4 still floors to 0 in y, and of (3, -1, 2) only the dominant +x counts, so the key
    // equals the inserted one.
    EXPECT_TRUE(cache.Find({0.9f, 3.5f, 0.7f}, {3, -1, 2}, plane, a, b, size)) << "same cell, +x dominant";
    EXPECT_TRUE(SamePlane(plane, floor));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);

    // Filled with recognisable values, so that any write during the three misses below would show.
    plane = wall;
    a = b = 77;
    EXPECT_FALSE(cache.Find({0.2f, 0.5f, 0.2f}, {-1, 0, 0}, plane, a, b, size)) << "opposite sign";
    EXPECT_FALSE(cache.Find({0.2f, 4.5f, 0.2f}, {1, 0, 0}, plane, a, b, size)) << "the next cell up";
    // Flooring puts -0.2 in cell -1; truncation towards zero would give cell 0 and a false hit.
    EXPECT_FALSE(cache.Find({-0.2f, 0.5f, 0.2f}, {1, 0, 0}, plane, a, b, size)) << "the cell at -1";
    EXPECT_TRUE(SamePlane(plane, wall)) << "a miss leaves the outputs untouched";
    EXPECT_EQ(a, 77);
    EXPECT_EQ(b, 77);

    // Same cell but the opposite direction: a second entry that leaves the first alone.
    ASSERT_TRUE(cache.Insert({0.2f, 0.5f, 0.2f}, {-1, 0, 0}, wall, 3, 4, size));
    EXPECT_EQ(cache.GetEntryCount(), 2u);
    EXPECT_TRUE(cache.Find({0.2f, 0.5f, 0.2f}, {-1, 0, 0}, plane, a, b, size));
    EXPECT_TRUE(SamePlane(plane, wall));
    EXPECT_EQ(a, 3);
}

TEST(CollisionPlaneCache, InsertingAKeyAgainOverwritesItsEntry)
{
    CollisionPlaneCache cache;
    cache.Insert({1, 1, 1}, {0, 0, 1}, Plane(0, 0, 1, 1), 1, 1, 2.0f);
    // With size 2 a cell is 8 high, so y = 7 is still in cell 0, and z dominates both directions.
    // The two inserts share a key, and the later plane and ids win.
    cache.Insert({1.5f, 7, 0.5f}, {0, 0.5f, 1}, Plane(0, 0, -1, 3), 5, 6, 2.0f);
    EXPECT_EQ(cache.GetEntryCount(), 1u);
    Plane plane;
    int a = 0, b = 0;
    ASSERT_TRUE(cache.Find({1, 1, 1}, {0, 0, 1}, plane, a, b, 2.0f));
    EXPECT_TRUE(SamePlane(plane, Plane(0, 0, -1, 3)));
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
}

TEST(CollisionPlaneCache, KeysOfTheMarkerCellsAreStoredLikeAnyOther)
{
    // Cell (0, 0, 0) moving +x and the saturated far cell moving +x hash exactly to the values
    // behind the map's deleted and empty markers.
    CollisionPlaneCache cache;
    // far saturates to INT32_MAX on all three axes. Direction +x has index 0, so the XOR leaves
    // both cell hashes unchanged.
    const Vector3f origin(0.25f, 0.25f, 0.25f), far(1e30f, 1e30f, 1e30f), plusX(1, 0, 0);
    cache.Insert(origin, plusX, Plane(1, 0, 0, 0), 10, 11, 1.0f);
    cache.Insert(far, plusX, Plane(0, 1, 0, 0), 20, 21, 1.0f);
    for (int i = 0; i < 1000; ++i)  // grows the map several times
        cache.Insert(Vector3f(float(i) + 0.5f, 0, 3), Vector3f(0, 0, 1), Plane(0, 0, 1, float(i)), i, -i, 1.0f);
    // The loop fills 1000 cells at z = 3, apart from the first two entries. Both of those must be
    // counted and must survive each growth of the map.
    EXPECT_EQ(cache.GetEntryCount(), 1002u);

    Plane plane;
    int a = 0, b = 0;
    ASSERT_TRUE(cache.Find(origin, plusX, plane, a, b, 1.0f));
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 11);
    ASSERT_TRUE(cache.Find(far, plusX, plane, a, b, 1.0f));
    EXPECT_EQ(a, 20);
    EXPECT_EQ(b, 21);
    for (int i = 0; i < 1000; ++i)
    {
        // Queried from another point of the same cell with a longer vector: only the cell and the
        // direction index matter.
        ASSERT_TRUE(cache.Find(Vector3f(float(i) + 0.9f, 1, 3.5f), Vector3f(0, 0, 2), plane, a, b, 1.0f)) << i;
        ASSERT_EQ(a, i);
        ASSERT_EQ(plane.distance, float(i));
    }
}

TEST(CollisionPlaneCache, AFullCacheDropsItsOldestKeysFirst)
{
    // The argument bounds the number of entries.
    CollisionPlaneCache cache(4);
    auto cell = [](int i) { return Vector3f(float(i) + 0.5f, 0.5f, 0.5f); };
    const Vector3f up(0, 1, 0);
    for (int i = 0; i < 4; ++i)
        cache.Insert(cell(i), up, Plane(0, 1, 0, float(i)), i, i, 1.0f);
    // Overwriting a stored key keeps its place: cell 0 is still the oldest.
    cache.Insert(cell(0), up, Plane(0, 1, 0, 10), 10, 10, 1.0f);
    EXPECT_EQ(cache.GetEntryCount(), 4u);
    // Age counts from a key's first insertion, so these two inserts push out cells 0 and 1,
    // although cell 0 was written last. Cells 2 to 5 remain.
    cache.Insert(cell(4), up, Plane(0, 1, 0, 4), 4, 4, 1.0f);
    cache.Insert(cell(5), up, Plane(0, 1, 0, 5), 5, 5, 1.0f);
    EXPECT_EQ(cache.GetEntryCount(), 4u);

    Plane plane;
    int a = 0, b = 0;
    EXPECT_FALSE(cache.Find(cell(0), up, plane, a, b, 1.0f));
    EXPECT_FALSE(cache.Find(cell(1), up, plane, a, b, 1.0f));
    for (int i = 2; i < 6; ++i)
    {
        ASSERT_TRUE(cache.Find(cell(i), up, plane, a, b, 1.0f)) << i;
        EXPECT_EQ(a, i);
    }

    // Many more keys than the bound: the map stops growing.
    for (int i = 0; i < 100000; ++i)
        cache.Insert(Vector3f(float(i % 1000) + 0.5f, 0.5f, float(i / 1000) + 0.5f), up, Plane(0, 1, 0, 0), i, i,
                     1.0f);
    // i % 1000 and i / 1000 give 100000 distinct cells, so old entries keep leaving as new ones
    // come in. The slots they free must be used again, or the bucket count would grow with the
    // number of inserts rather than with the bound.
    EXPECT_EQ(cache.GetEntryCount(), 4u);
    EXPECT_LE(cache.GetBucketCount(), 64u);
    // The last insert, i = 99999, went to x = 999.5 and z = 99.5; the newest key is never the one
    // dropped.
    ASSERT_TRUE(cache.Find(Vector3f(999.5f, 0.5f, 99.5f), up, plane, a, b, 1.0f));
    EXPECT_EQ(a, 99999);

    // After Clear the cache takes inserts again as a new one would.
    cache.Clear();
    EXPECT_EQ(cache.GetEntryCount(), 0u);
    EXPECT_FALSE(cache.Find(cell(5), up, plane, a, b, 1.0f));
    cache.Insert(cell(1), up, Plane(0, 1, 0, 1), 1, 1, 1.0f);
    EXPECT_TRUE(cache.Find(cell(1), up, plane, a, b, 1.0f));
}
