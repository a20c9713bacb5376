// A cache of collision planes by (grid cell, dominant direction), so the particle system's world
// collision can skip a physics query per particle. Cells are four times taller than wide. The cache
// holds a bounded number of entries: a new key past the bound replaces the oldest one, so memory
// does not grow with the world a system explores. Not thread-safe: one owner (the collision module) uses it from one thread at a time.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Vector3f.h"

#include <cstddef>
#include <cstdint>

#include <sparsehash/dense_hash_map>

/// A cell of the cache's grid: floor(x / size), floor(y / (4 size)), floor(z / size).
struct CollisionCell {
    int32_t x, y, z;
};

/// A cell's hash with the direction index in its low bits. The map's own empty and deleted
/// markers carry a non-zero `marker`, so no real key (marker 0) can ever equal one.
struct CollisionPlaneKey {
    uint64_t hash;
    uint32_t marker;

    bool operator==(const CollisionPlaneKey& other) const { return hash == other.hash && marker == other.marker; }
};

struct CollisionPlaneKeyHash {
    size_t operator()(const CollisionPlaneKey& key) const { return size_t(key.hash); }
};

class CollisionPlaneCache {
public:
    /// The entries a cache holds unless told otherwise.
    static const size_t kDefaultMaxEntries = 8192;

    /// Holds at most maxEntries entries (at least 1).
    explicit CollisionPlaneCache(size_t maxEntries = kDefaultMaxEntries);

    /// Stores the plane and the two values under the key of (position, direction); an entry
    /// already there is overwritten in place. A new key in a full cache evicts the oldest key
    /// stored. Always true.
    bool Insert(const Vector3f& position, const Vector3f& direction, const Plane& plane, int value1, int value2,
                float cellSize);
    /// Copies out the entry of (position, direction); false with the outputs untouched when none.
    bool Find(const Vector3f& position, const Vector3f& direction, Plane& plane, int& value1, int& value2,
              float cellSize) const;

    /// Drops every entry and gives the map's memory back.
    void Clear();

    size_t GetEntryCount() const { return m_Map.size(); }
    size_t GetBucketCount() const { return m_Map.bucket_count(); }
    size_t GetMaxEntries() const { return m_MaxEntries; }

    /// The cell of a position; coordinates beyond the int32 range saturate, NaN gives the lowest.
    static CollisionCell GetCell(const Vector3f& position, float cellSize);
    /// 0/1: +x/-x dominant, 2/3: +y/-y, 4/5: +z/-z; ties go to x, then y; zero gives 1.
    static int GetDirectionIndex(const Vector3f& direction);
    /// MurmurHash64A of the cell's three coordinates with the direction index XORed in.
    static uint64_t ComputeKey(const CollisionCell& cell, int directionIndex);

private:
    struct Entry {
        Plane plane;
        int32_t value1;
        int32_t value2;
    };
    typedef google::dense_hash_map<CollisionPlaneKey, Entry, CollisionPlaneKeyHash> Map;

    static CollisionPlaneKey MakeKey(const Vector3f& position, const Vector3f& direction, float cellSize);

    Map m_Map;
    /// The stored keys in insertion order, a ring once the cache is full; m_Oldest is the next to go.
    dynamic_array<CollisionPlaneKey> m_Order;
    size_t m_Oldest = 0;
    size_t m_MaxEntries;
};
