// The grid through which the crowd finds the members and obstacles near each member. Rebuilt at
// every update: every body is entered with the box it sweeps, then each member asks for the ids
// in the cells its own box covers. Cells are integer coordinates on x and z hashed into a fixed
// bucket table, so the grid has no extent of its own; rebuilding allocates nothing.
// Used by one thread at a time.
#pragma once

#include <cstdint>

/// One entry of an id into one cell.
struct NeighbourGridItem {
    uint16_t id;
    uint16_t next;  ///< next item of the bucket, kNavGridNone ends
    int16_t x;
    int16_t z;
};

constexpr uint16_t kNavGridNone = 0xFFFF;
constexpr int kNavMaxGridItems = 65535;
/// collectInBox flags: x runs from the largest cell down, z runs from the largest cell down.
constexpr uint32_t kNavGridDescendingX = 1;
constexpr uint32_t kNavGridDescendingZ = 2;

/// The cell of a coordinate: floor(value * inverse cell size), kept within the 16 bits an item
/// stores (a value that is not a number falls into cell 0).
int navGridCell(float value, float inverseCellSize);

class NeighbourGrid {
public:
    /// An empty grid with no pool yet; null when the memory cannot be had.
    static NeighbourGrid* create();
    /// Frees the pool, the buckets and the grid; null is ignored.
    static void destroy(NeighbourGrid* grid);

    /// A pool of poolSize items (clamped to 1 .. 65535) and the smallest power of two of buckets
    /// not below it, then emptied with cell sizes 1. False, with the grid as it was, when the
    /// memory cannot be had.
    bool reserveGrid(int poolSize);
    /// Empties every cell and sets the cell sizes (one of 0, or too small to invert, counts as 1).
    void resetCells(float cellSizeX, float cellSizeZ);
    /// Enters an id into every cell the box (min x, min z, max x, max z) covers, stopping when
    /// the pool is used up.
    void insertBox(uint16_t id, const float* box);
    /// The ids in the cells the box covers, each once, at most maxIds; the flags choose the order
    /// of the cells.
    int collectInBox(const float* box, uint16_t* outIds, int maxIds, uint32_t flags) const;

    int poolSize() const { return m_PoolSize; }
    int bucketCount() const { return m_BucketCount; }
    int itemCount() const { return m_NextFreeItem; }

private:
    NeighbourGrid() = default;
    uint32_t bucketOf(int x, int z) const;
    void cellRange(const float* box, int& minX, int& minZ, int& maxX, int& maxZ) const;

    float m_InverseCellSizeX;
    float m_InverseCellSizeZ;
    NeighbourGridItem* m_Items;
    int m_NextFreeItem;
    int m_PoolSize;
    uint16_t* m_Buckets;
    int m_BucketCount;
    int m_Bounds[4];  ///< smallest x, smallest z, largest x, largest z entered since the reset
};
