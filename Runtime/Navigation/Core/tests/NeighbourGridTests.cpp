// The neighbour grid: which cells find an entered box, ids over several cells, the cell order of
// a query, the bounds, resets, an exhausted pool and the pool and bucket sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Navigation/Core/NavMemory.h"
#include "Runtime/Navigation/Core/NeighbourGrid.h"

namespace {

// Checks the neighbour grid through three helpers: one makes a grid, one enters an id under a box,
// and one returns the ids a query collects. A grid has to be reserved and then given a cell size
// before boxes go in, and a reset empties it for the next round. Boxes are four floats, minimum x
// and z first, then maximum x and z. The owning pointer's deleter hands a grid back to the class
// that created it.
struct GridDeleter {
    void operator()(NeighbourGrid* grid) const { NeighbourGrid::destroy(grid); }
};
typedef std::unique_ptr<NeighbourGrid, GridDeleter> GridPointer;

// EXPECT rather than ASSERT: gtest's ASSERT macros return without a value, which a function
// returning a pointer cannot do. With the default size of 1 a coordinate's cell is its floor, so
// 1.2 lies in cell 1.
GridPointer makeGrid(int poolSize, float cellSize = 1)
{
    GridPointer grid(NeighbourGrid::create());
    EXPECT_TRUE(grid->reserveGrid(poolSize));
    grid->resetCells(cellSize, cellSize);
    return grid;
}

std::vector<uint16_t> idsIn(const NeighbourGrid& grid, float minX, float minZ, float maxX, float maxZ,
                            uint32_t flags = 0, int maxIds = 16)
{
    const float box[4] = {minX, minZ, maxX, maxZ};
    // One entry more than the query may write, filled with a mark: if the mark at index maxIds
    // changes, the query wrote past its maximum.
    std::vector<uint16_t> ids(size_t(maxIds) + 1, 0xBEEF);
    int count = grid.collectInBox(box, ids.data(), maxIds, flags);
    EXPECT_EQ(0xBEEF, ids[size_t(maxIds)]);
    ids.resize(size_t(count));
    return ids;
}

void insert(NeighbourGrid& grid, uint16_t id, float minX, float minZ, float maxX, float maxZ)
{
    const float box[4] = {minX, minZ, maxX, maxZ};
    grid.insertBox(id, box);
}

}  // namespace

TEST(NavNeighbourGrid, ABoxIsFoundFromItsCellOnly)
{
    GridPointer grid = makeGrid(16);
    insert(*grid, 3, 0.2f, 0.2f, 0.8f, 0.8f);
    insert(*grid, 4, 1.2f, 0.2f, 1.8f, 0.8f);
    EXPECT_EQ(std::vector<uint16_t>{3}, idsIn(*grid, 0.5f, 0.5f, 0.6f, 0.6f));
    EXPECT_EQ(std::vector<uint16_t>{4}, idsIn(*grid, 1.1f, 0.1f, 1.9f, 0.9f));
    EXPECT_TRUE(idsIn(*grid, 0.5f, 1.5f, 0.6f, 1.6f).empty());
}

TEST(NavNeighbourGrid, AnIdOverFourCellsComesOnce)
{
    GridPointer grid = makeGrid(16);
    insert(*grid, 7, 0.5f, 0.5f, 1.5f, 1.5f);
    // 0.5 to 1.5 covers cells 0 and 1 on both axes, so one box takes 2 x 2 = 4 pool items; the
    // query has to merge them into one id.
    EXPECT_EQ(4, grid->itemCount());
    EXPECT_EQ(std::vector<uint16_t>{7}, idsIn(*grid, 0, 0, 1.9f, 1.9f));
}

TEST(NavNeighbourGrid, TheFlagsChooseTheCellOrder)
{
    GridPointer grid = makeGrid(16);
    for (uint16_t cell = 0; cell < 3; ++cell)
        insert(*grid, cell, cell + 0.2f, 0.2f, cell + 0.8f, 0.8f);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), idsIn(*grid, 0, 0, 2.9f, 0.9f));
    EXPECT_EQ((std::vector<uint16_t>{2, 1, 0}), idsIn(*grid, 0, 0, 2.9f, 0.9f, kNavGridDescendingX));
    insert(*grid, 9, 0.2f, 1.2f, 0.8f, 1.8f);
    EXPECT_EQ((std::vector<uint16_t>{9, 0}), idsIn(*grid, 0, 0, 0.9f, 1.9f, kNavGridDescendingZ));
    // The maximum stops the walk.
    EXPECT_EQ((std::vector<uint16_t>{2, 1}), idsIn(*grid, 0, 0, 2.9f, 0.9f, kNavGridDescendingX, 2));
}

TEST(NavNeighbourGrid, QueriesOutsideTheBoundsOrAfterAResetFindNothing)
{
    GridPointer grid = makeGrid(16);
    insert(*grid, 1, 0.2f, 0.2f, 0.8f, 0.8f);
    EXPECT_TRUE(idsIn(*grid, 5, 5, 7, 7).empty());
    EXPECT_TRUE(idsIn(*grid, -3, -3, -2, -2).empty());
    grid->resetCells(1, 1);
    EXPECT_TRUE(idsIn(*grid, 0, 0, 0.9f, 0.9f).empty());
    insert(*grid, 2, 0.2f, 0.2f, 0.8f, 0.8f);
    EXPECT_EQ(std::vector<uint16_t>{2}, idsIn(*grid, 0, 0, 0.9f, 0.9f));
}

TEST(NavNeighbourGrid, AnExhaustedPoolStopsAnInsertion)
{
    // A pool of exactly three items: a write past it is an ASan finding.
    GridPointer grid = makeGrid(3);
    // The box needs four items and the pool has three: cells (0,0), (1,0) and (0,1) get theirs,
    // cell (1,1) gets none.
    insert(*grid, 5, 0.5f, 0.5f, 1.5f, 1.5f);
    EXPECT_EQ(3, grid->itemCount());
    insert(*grid, 6, 0.2f, 0.2f, 0.4f, 0.4f);
    EXPECT_EQ(3, grid->itemCount());
    // The first row and the first cell of the second went in.
    EXPECT_EQ(std::vector<uint16_t>{5}, idsIn(*grid, 0.1f, 1.1f, 0.2f, 1.2f));
    EXPECT_TRUE(idsIn(*grid, 1.1f, 1.1f, 1.2f, 1.2f).empty());
}

TEST(NavNeighbourGrid, PoolAndBucketSizes)
{
    // The pool is held between 1 and 65535, and the bucket count is the first power of two not
    // below it: 5 gives 8, 64 stays 64, 65535 gives 65536.
    struct Case {
        int requested, pool, buckets;
    } cases[] = {{1, 1, 1}, {0, 1, 1}, {5, 5, 8}, {64, 64, 64}, {70000, 65535, 65536}};
    for (const Case& test : cases) {
        GridPointer grid(NeighbourGrid::create());
        ASSERT_TRUE(grid->reserveGrid(test.requested));
        EXPECT_EQ(test.pool, grid->poolSize()) << test.requested;
        EXPECT_EQ(test.buckets, grid->bucketCount()) << test.requested;
    }
}

TEST(NavNeighbourGrid, CellsFarOutStayFindable)
{
    // Cells past the 16 bits an item holds are kept at its edge, where the query finds them too.
    GridPointer grid = makeGrid(16);
    insert(*grid, 1, 40000.2f, 5.2f, 40000.8f, 5.8f);
    EXPECT_EQ(std::vector<uint16_t>{1}, idsIn(*grid, 40000.1f, 5.1f, 40000.9f, 5.9f));
    // The clamp has to cover values no int can hold, since converting those directly is undefined
    // in C++; NaN goes to cell 0.
    EXPECT_EQ(32767, navGridCell(1e30f, 1));
    EXPECT_EQ(-32768, navGridCell(-1e30f, 1));
    EXPECT_EQ(0, navGridCell(std::nanf(""), 1));
}

TEST(NavNeighbourGrid, ACellSizeOfZeroCountsAsOne)
{
    // Still bodies of radius 0 make cells of size 0: the points keep their own cells.
    GridPointer grid = makeGrid(16, 0);
    insert(*grid, 1, -0.5f, -0.5f, -0.5f, -0.5f);
    insert(*grid, 2, 3.5f, 0.5f, 3.5f, 0.5f);
    // At size 1 the first point is in cell (-1,-1) and the second in (3,0), so a query over cells
    // -1 to 0 meets just the first.
    EXPECT_EQ(std::vector<uint16_t>{1}, idsIn(*grid, -0.5f, -0.5f, 0.5f, 0.5f));
    EXPECT_EQ((std::vector<uint16_t>{1, 2}), idsIn(*grid, -1, -1, 4, 1));
}

TEST(NavNeighbourGrid, AFailedReserveKeepsTheGridItHad)
{
    GridPointer grid = makeGrid(16);
    insert(*grid, 4, 0.2f, 0.2f, 0.8f, 0.8f);
    // The number is how many allocations succeed before one fails: 0 stops the first, 1 the
    // second. Either way the old pool and its entries have to survive; -1 lifts the limit again.
    for (int allowed : {0, 1}) {
        setNavMemoryFailureAfter(allowed);
        EXPECT_FALSE(grid->reserveGrid(64)) << allowed;
        setNavMemoryFailureAfter(-1);
        EXPECT_EQ(16, grid->poolSize());
        EXPECT_EQ(std::vector<uint16_t>{4}, idsIn(*grid, 0, 0, 0.9f, 0.9f));
    }
}
