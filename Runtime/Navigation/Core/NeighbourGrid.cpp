// The neighbour grid of the crowd.
#include "Runtime/Navigation/Core/NeighbourGrid.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Navigation/Core/NavMemory.h"

namespace {

// The empty bounds lie outside the 16-bit cell range and are inverted, so the first inserted box
// replaces all four and a query on an empty grid clamps to nothing.
constexpr int kEmptyLowBound = 65535;
constexpr int kEmptyHighBound = -65535;

bool alreadyCollected(const uint16_t* ids, int count, uint16_t id)
{
    for (int i = 0; i < count; ++i)
        if (ids[i] == id)
            return true;
    return false;
}

/// 1 / size. A size of 0 (bodies that are points and stand still) or one too small to invert
/// would put every coordinate into the outermost cells, and a box around 0 would then span all
/// 65536 x 65536 of them; such boxes are points, which cells of size 1 hold as well.
float inverseCellSize(float size)
{
    float inverse = 1.0f / size;
    return std::isfinite(inverse) ? inverse : 1.0f;
}

}  // namespace

int navGridCell(float value, float inverseCellSize)
{
    // floor rather than a cast keeps cells equally wide around 0: -0.5 goes to cell -1, where
    // truncation would put it into cell 0 with 0.5.
    float cell = std::floor(value * inverseCellSize);
    // Only a NaN differs from itself. It has to be caught here, since both range tests below are
    // false for it and converting it to int is undefined.
    if (cell != cell)
        return 0;
    if (cell < -32768.0f)
        return -32768;
    if (cell > 32767.0f)
        return 32767;
    return int(cell);
}

NeighbourGrid* NeighbourGrid::create()
{
    void* memory = allocNavMemory(sizeof(NeighbourGrid));
    if (memory == nullptr)
        return nullptr;
    std::memset(memory, 0, sizeof(NeighbourGrid));
    // The empty parentheses value-initialise the object, so the pointers start null and the sizes
    // 0, the state in which collectInBox finds nothing and insertBox enters nothing.
    return new (memory) NeighbourGrid();
}

void NeighbourGrid::destroy(NeighbourGrid* grid)
{
    if (grid == nullptr)
        return;
    freeNavMemory(grid->m_Items);
    freeNavMemory(grid->m_Buckets);
    // The object was built by placement new in navigation memory, so the destructor is called by
    // hand and the block returned separately.
    grid->~NeighbourGrid();
    freeNavMemory(grid);
}

bool NeighbourGrid::reserveGrid(int poolSize)
{
    if (poolSize < 1)
        poolSize = 1;
    // Indices are 16 bits and 0xFFFF ends a chain, so 65535 items use indices 0 to 65534 and none
    // can be mistaken for the end mark.
    if (poolSize > kNavMaxGridItems)
        poolSize = kNavMaxGridItems;
    int bucketCount = 1;
    // A pool of 100 gives 128 buckets, one of 65535 gives 65536. bucketOf masks with the count
    // minus 1, which works only for a power of two.
    while (bucketCount < poolSize)
        bucketCount <<= 1;
    NeighbourGridItem* items =
        static_cast<NeighbourGridItem*>(allocNavMemory(sizeof(NeighbourGridItem) * size_t(poolSize)));
    uint16_t* buckets = static_cast<uint16_t*>(allocNavMemory(sizeof(uint16_t) * size_t(bucketCount)));
    if (items == nullptr || buckets == nullptr) {
        freeNavMemory(items);
        freeNavMemory(buckets);
        return false;
    }
    // The old arrays go only after both new ones are held, which is what keeps the grid intact on
    // failure.
    freeNavMemory(m_Items);
    freeNavMemory(m_Buckets);
    m_Items = items;
    m_PoolSize = poolSize;
    m_Buckets = buckets;
    m_BucketCount = bucketCount;
    // The new buckets hold arbitrary bytes until this fills them with the end mark.
    resetCells(1.0f, 1.0f);
    return true;
}

void NeighbourGrid::resetCells(float cellSizeX, float cellSizeZ)
{
    m_InverseCellSizeX = inverseCellSize(cellSizeX);
    m_InverseCellSizeZ = inverseCellSize(cellSizeZ);
    // Bytes of 0xFF make each 16-bit bucket 0xFFFF, which is kNavGridNone. The items need no
    // clearing, because no chain reaches them any more.
    if (m_Buckets != nullptr)
        std::memset(m_Buckets, 0xFF, sizeof(uint16_t) * size_t(m_BucketCount));
    m_NextFreeItem = 0;
    m_Bounds[0] = kEmptyLowBound;
    m_Bounds[1] = kEmptyLowBound;
    m_Bounds[2] = kEmptyHighBound;
    m_Bounds[3] = kEmptyHighBound;
}

uint32_t NeighbourGrid::bucketOf(int x, int z) const
{
    // Negative cells wrap to large unsigned values, which is well defined. Different cells can
    // share a bucket, so readers compare an item's x and z as well.
    return ((uint32_t(x) * 73856093u) ^ (uint32_t(z) * 19349663u)) & uint32_t(m_BucketCount - 1);
}

void NeighbourGrid::cellRange(const float* box, int& minX, int& minZ, int& maxX, int& maxZ) const
{
    minX = navGridCell(box[0], m_InverseCellSizeX);
    minZ = navGridCell(box[1], m_InverseCellSizeZ);
    maxX = navGridCell(box[2], m_InverseCellSizeX);
    maxZ = navGridCell(box[3], m_InverseCellSizeZ);
}

void NeighbourGrid::insertBox(uint16_t id, const float* box)
{
    int minX, minZ, maxX, maxZ;
    cellRange(box, minX, minZ, maxX, maxZ);
    if (minX < m_Bounds[0])
        m_Bounds[0] = minX;
    if (minZ < m_Bounds[1])
        m_Bounds[1] = minZ;
    if (maxX > m_Bounds[2])
        m_Bounds[2] = maxX;
    if (maxZ > m_Bounds[3])
        m_Bounds[3] = maxZ;
    // The counters are int, wider than the stored cells, so a box reaching cell 32767 still ends
    // the loop.
    for (int z = minZ; z <= maxZ; ++z)
        for (int x = minX; x <= maxX; ++x) {
            if (m_NextFreeItem >= m_PoolSize)
                return;
            uint16_t index = uint16_t(m_NextFreeItem++);
            NeighbourGridItem& item = m_Items[index];
            item.id = id;
            item.x = int16_t(x);
            item.z = int16_t(z);
            uint32_t bucket = bucketOf(x, z);
            // The item becomes the head of its chain, so a cell yields its most recently inserted
            // ids first.
            item.next = m_Buckets[bucket];
            m_Buckets[bucket] = index;
        }
}

int NeighbourGrid::collectInBox(const float* box, uint16_t* outIds, int maxIds, uint32_t flags) const
{
    if (maxIds <= 0 || m_Buckets == nullptr)
        return 0;
    int minX, minZ, maxX, maxZ;
    cellRange(box, minX, minZ, maxX, maxZ);
    // Cells outside the bounds hold nothing, so clamping limits the walk for a huge box. A box
    // wholly outside ends up with min above max.
    if (minX < m_Bounds[0])
        minX = m_Bounds[0];
    if (minZ < m_Bounds[1])
        minZ = m_Bounds[1];
    if (maxX > m_Bounds[2])
        maxX = m_Bounds[2];
    if (maxZ > m_Bounds[3])
        maxZ = m_Bounds[3];
    if (minX > maxX || minZ > maxZ)
        return 0;

    int count = 0;
    if (minX == maxX && minZ == maxZ) {
        // One cell holds each id once.
        for (uint16_t i = m_Buckets[bucketOf(minX, minZ)]; i != kNavGridNone && count < maxIds; i = m_Items[i].next)
            if (m_Items[i].x == minX && m_Items[i].z == minZ)
                outIds[count++] = m_Items[i].id;
        return count;
    }
    // The order matters when maxIds cuts the result short: the cells walked first supply the ids
    // that are kept.
    const bool descendingX = (flags & kNavGridDescendingX) != 0;
    const bool descendingZ = (flags & kNavGridDescendingZ) != 0;
    for (int row = 0; row <= maxZ - minZ; ++row) {
        int z = descendingZ ? maxZ - row : minZ + row;
        for (int column = 0; column <= maxX - minX; ++column) {
            int x = descendingX ? maxX - column : minX + column;
            for (uint16_t i = m_Buckets[bucketOf(x, z)]; i != kNavGridNone; i = m_Items[i].next) {
                const NeighbourGridItem& item = m_Items[i];
                // A body that covers several cells has an item in each, so an id can turn up again
                // in a later cell.
                if (item.x != x || item.z != z || alreadyCollected(outIds, count, item.id))
                    continue;
                outIds[count++] = item.id;
                if (count >= maxIds)
                    return count;
            }
        }
    }
    return count;
}
