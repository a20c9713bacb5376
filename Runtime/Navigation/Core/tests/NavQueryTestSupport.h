// Test support for the queries: owned query objects, filters and polygon lookups by position on
// the layouts of NavTileSetBuilder.h.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Navigation/Core/NavMeshQuery.h"
#include "Runtime/Navigation/Core/NavQueryPositions.h"
#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"

struct NavQueryDeleter {
    void operator()(dtNavMeshQuery* query) const { destroyNavMeshQuery(query); }
};
typedef std::unique_ptr<dtNavMeshQuery, NavQueryDeleter> NavQueryPointer;

/// The largest float: the cost and hit time of what a query does not reach.
constexpr float kFloatMax = 3.4028235e38f;
/// A query's answer to a reference or an argument it cannot use.
constexpr NavStatus kInvalid = kNavFailure | kNavInvalidParam;

inline NavQueryPointer makeNavQuery(const dtNavMesh* mesh, int maxNodes = 2048)
{
    return NavQueryPointer(createNavMeshQuery(mesh, maxNodes));
}

/// Every area costs `cost`; the mask lets every flag through unless given.
inline dtQueryFilter navUniformFilter(float cost = 1.0f, uint32_t includeMask = 0xFFFFFFFFu)
{
    dtQueryFilter filter;
    for (float& areaCost : filter.areaCosts)
        areaCost = cost;
    filter.includeMask = includeMask;
    return filter;
}

/// The ground polygon under a point (within 0.1 on x/z and 1 in height), 0 for none.
inline NavPolyRef navPolygonAt(const dtNavMeshQuery* query, float x, float y, float z)
{
    const float center[3] = {x, y, z};
    const float extents[3] = {0.1f, 1.0f, 0.1f};
    dtQueryFilter filter = navUniformFilter();
    NavPolyRef ref = 0;
    findNearestPoly(query, center, extents, &filter, &ref, nullptr);
    return ref;
}

/// The reference of polygon `index` of the tile in a slot.
inline NavPolyRef navTilePolygon(const dtNavMesh* mesh, int slot, uint32_t index)
{
    return firstPolyRefOf(mesh, tileAtIndex(mesh, slot)) | index;
}

/// Polygon index of a cell of navWalledGridTileSet(options, 8): rows below the wall hold 10
/// cells, the wall row only its gap.
inline uint32_t navWalledGridCell(int column, int row)
{
    if (row < 5)
        return uint32_t(row * 10 + column);
    if (row == 5)
        return 50u;
    return uint32_t(51 + (row - 6) * 10 + column);
}

/// One tile of two unit cells: x 0..1 (area 0, flags 1), then x 1..2 with the given area and
/// flags.
inline std::vector<uint8_t> navTwoCellTileSet(uint8_t secondArea, uint32_t secondFlags)
{
    NavTileBuilder tile(0, 0);
    tile.addRectangle(0, 0, 1, 1, 0, 0, 1);
    tile.addRectangle(1, 0, 2, 1, 0, secondArea, secondFlags);
    NavTileSetBuilder set(navLayoutParams(2, 2));
    set.addTile(tile.build());
    return set.build();
}

/// The references of polygons `cells` of the tile in slot 0.
inline std::vector<NavPolyRef> navCellRefs(const dtNavMesh* mesh, const std::vector<uint32_t>& cells)
{
    std::vector<NavPolyRef> refs;
    for (uint32_t cell : cells)
        refs.push_back(navTilePolygon(mesh, 0, cell));
    return refs;
}

inline void expectNavPoint(float x, float y, float z, const float* point)
{
    EXPECT_FLOAT_EQ(x, point[0]);
    EXPECT_FLOAT_EQ(y, point[1]);
    EXPECT_FLOAT_EQ(z, point[2]);
}

inline void expectNavPoint(const float* expected, const float* point)
{
    expectNavPoint(expected[0], expected[1], expected[2], point);
}
