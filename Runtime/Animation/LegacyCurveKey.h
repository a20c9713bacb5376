// The key of one animated property as a legacy clip curve names it (transform path, class,
// attribute, script), its hash, and the set that numbers the distinct keys of an animation's
// clips in insertion order. The texts belong to the clip curves; a key set lives for one rebinding.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct LegacyCurveKey {
    /// Transform path below the animated root, names joined by "/"; "" is the root.
    const char* path = "";
    int32_t classID = -1;
    const char* attribute = "";
    /// Instance ID of the MonoScript of a script curve; 0 for native classes.
    int32_t script = 0;
    /// 0 while not computed; 0 and 1 are the key set's empty and deleted markers.
    uint32_t hash = 0;

    LegacyCurveKey() = default;
    LegacyCurveKey(const char* path, int32_t classID, const char* attribute, int32_t script)
        : path(path), classID(classID), attribute(attribute), script(script)
    {
    }

    /// h(path) XOR 4 XOR h(attribute) with the ELF hash h over signed bytes; below 2 becomes 2.
    void ComputeHash();
    bool operator==(const LegacyCurveKey& other) const;
};

/// The ELF-style hash of a text, its bytes taken as signed 8-bit values.
uint32_t LegacyCurveTextHash(const char* text);

/// Open addressing with triangular probing over a power of two of at least 32 buckets, never more
/// than half full; a key's slot index is the number of keys inserted before it.
class LegacyCurveKeySet {
public:
    enum { kNotFound = -1, kMinimumBuckets = 32 };

    LegacyCurveKeySet();
    /// Reserves room for 1024 keys (4096 buckets).
    void Init();
    /// The key's slot index, new or existing; the key's hash must be computed.
    int Insert(const LegacyCurveKey& key);
    /// The key's slot index, or kNotFound.
    int Find(const LegacyCurveKey& key) const;
    int size() const { return m_Count; }
    int GetBucketCount() const { return int(m_Buckets.size()); }

    /// Calls f(key, slotIndex) for every key, in bucket order.
    template <class Function>
    void ForEach(Function f) const
    {
        for (const Bucket& bucket : m_Buckets)
            if (bucket.key.hash > 1)
                f(bucket.key, bucket.index);
    }

private:
    struct Bucket {
        LegacyCurveKey key;
        int32_t index = 0;
    };
    /// The bucket holding the key or the empty bucket where it would go.
    size_t Probe(const LegacyCurveKey& key) const;
    /// Rebuilds with the smallest bucket count whose half exceeds `count` elements.
    void Grow(int count);

    std::vector<Bucket> m_Buckets;
    int m_Count = 0;
};
