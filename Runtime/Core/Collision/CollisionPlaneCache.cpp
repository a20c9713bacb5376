// Plane cache keys: a 64-bit hash of the grid cell with the direction index in its low bits,
// kept in an open-addressing map whose empty and deleted markers lie outside the key space.
#include "Runtime/Core/Collision/CollisionPlaneCache.h"

#include "Runtime/Core/Utilities/MurmurHash.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace {
enum { kRealKey = 0, kEmptyMarker = 1, kDeletedMarker = 2 };

// floor(value) as int32; values beyond the range saturate and NaN gives INT32_MIN, as the
// processor's own conversion does, without the undefined conversion of an out-of-range float.
int32_t FloorToInt32(float value)
{
    float floored = std::floor(value);
    if (!(floored >= -2147483648.0f))
        return INT32_MIN;
    if (floored >= 2147483648.0f)
        return INT32_MAX;
    return int32_t(floored);
}
}

CollisionPlaneCache::CollisionPlaneCache(size_t maxEntries)
    : m_Order(kMemDynamicArray), m_MaxEntries(maxEntries > 0 ? maxEntries : 1)
{
    // The markers keep the hashes of the cells (INT32_MAX, INT32_MAX, INT32_MAX) and (0, 0, 0),
    // but their non-zero marker sets them apart from the real keys of those cells.
    m_Map.set_empty_key(CollisionPlaneKey{ComputeKey(CollisionCell{INT32_MAX, INT32_MAX, INT32_MAX}, 0), kEmptyMarker});
    m_Map.set_deleted_key(CollisionPlaneKey{ComputeKey(CollisionCell{0, 0, 0}, 0), kDeletedMarker});
}

CollisionCell CollisionPlaneCache::GetCell(const Vector3f& position, float cellSize)
{
    return CollisionCell{FloorToInt32(position.x / cellSize), FloorToInt32(position.y / (4.0f * cellSize)),
                         FloorToInt32(position.z / cellSize)};
}

int CollisionPlaneCache::GetDirectionIndex(const Vector3f& v)
{
    float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    if (ax >= ay && ax >= az)
        return v.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return v.y > 0.0f ? 2 : 3;
    return v.z > 0.0f ? 4 : 5;
}

uint64_t CollisionPlaneCache::ComputeKey(const CollisionCell& cell, int directionIndex)
{
    int32_t coordinates[3] = {cell.x, cell.y, cell.z};
    return MurmurHash64A(coordinates, sizeof(coordinates), kCollisionCellHashSeed) ^ uint64_t(uint32_t(directionIndex));
}

CollisionPlaneKey CollisionPlaneCache::MakeKey(const Vector3f& position, const Vector3f& direction, float cellSize)
{
    return CollisionPlaneKey{ComputeKey(GetCell(position, cellSize), GetDirectionIndex(direction)), kRealKey};
}

bool CollisionPlaneCache::Insert(const Vector3f& position, const Vector3f& direction, const Plane& plane, int value1,
                                 int value2, float cellSize)
{
    const CollisionPlaneKey key = MakeKey(position, direction, cellSize);
    const Entry entry{plane, value1, value2};
    Map::iterator found = m_Map.find(key);
    if (found != m_Map.end())
    {
        found->second = entry;
        return true;
    }
    if (m_Order.size() < m_MaxEntries)
        m_Order.push_back(key);
    else
    {
        m_Map.erase(m_Order[m_Oldest]);
        m_Order[m_Oldest] = key;
        m_Oldest = (m_Oldest + 1) % m_MaxEntries;
    }
    m_Map.insert(Map::value_type(key, entry));
    return true;
}

void CollisionPlaneCache::Clear()
{
    m_Map.clear();
    m_Order.clear();
    m_Oldest = 0;
}

bool CollisionPlaneCache::Find(const Vector3f& position, const Vector3f& direction, Plane& plane, int& value1,
                               int& value2, float cellSize) const
{
    Map::const_iterator found = m_Map.find(MakeKey(position, direction, cellSize));
    if (found == m_Map.end())
        return false;
    plane = found->second.plane;
    value1 = found->second.value1;
    value2 = found->second.value2;
    return true;
}
