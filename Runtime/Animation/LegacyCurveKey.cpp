// Curve keys, their hash and the key set.
#include "Runtime/Animation/LegacyCurveKey.h"

#include <cstring>

namespace {
/// The hash every key carries once computed is at least this; 0 and 1 mark empty and deleted buckets.
const uint32_t kFirstKeyHash = 2;
/// The attribute-independent part of every key's hash.
const uint32_t kKeyHashSalt = 4;
const int kReservedKeys = 1024;
}

uint32_t LegacyCurveTextHash(const char* text)
{
    uint32_t h = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        // The detour through signed char makes a byte above 127 subtract: 0xC3 enters as
        // 0xFFFFFFC3, which is -61. Adding it unsigned would give non-ASCII names other hashes.
        h = (h << 4) + uint32_t(int32_t(static_cast<signed char>(*c)));
        const uint32_t g = h & 0xF0000000u;
        // Folds the top four bits into bits 4-7 and clears them, so the hash stays below 2^28 and
        // the next shift loses nothing.
        h = (h ^ (g >> 24)) & ~g;
    }
    return h;
}

void LegacyCurveKey::ComputeHash()
{
    // XOR is symmetric: swapped texts collide and equal ones cancel to 4, so only operator== tells
    // such keys apart.
    const uint32_t h = LegacyCurveTextHash(path) ^ kKeyHashSalt ^ LegacyCurveTextHash(attribute);
    hash = h < kFirstKeyHash ? kFirstKeyHash : h;
}

bool LegacyCurveKey::operator==(const LegacyCurveKey& other) const
{
    return hash == other.hash && classID == other.classID && script == other.script &&
           std::strcmp(path, other.path) == 0 && std::strcmp(attribute, other.attribute) == 0;
}

LegacyCurveKeySet::LegacyCurveKeySet() : m_Buckets(kMinimumBuckets)
{
}

void LegacyCurveKeySet::Init()
{
    Grow(kReservedKeys);
}

size_t LegacyCurveKeySet::Probe(const LegacyCurveKey& key) const
{
    const size_t mask = m_Buckets.size() - 1;
    size_t bucket = key.hash & mask;
    // The offsets 1, 3, 6, 10 and so on reach every bucket of a power-of-two table, and the search
    // ends because at least half the buckets are empty.
    for (size_t step = 1; m_Buckets[bucket].key.hash != 0 && !(m_Buckets[bucket].key == key); ++step)
        bucket = (bucket + step) & mask;
    return bucket;
}

void LegacyCurveKeySet::Grow(int count)
{
    size_t buckets = kMinimumBuckets;
    while (buckets / 2 <= size_t(count))
        buckets *= 2;
    if (buckets <= m_Buckets.size())
        return;
    std::vector<Bucket> old(buckets);
    old.swap(m_Buckets);
    for (const Bucket& bucket : old)
        if (bucket.key.hash > 1)
            m_Buckets[Probe(bucket.key)] = bucket;
}

int LegacyCurveKeySet::Insert(const LegacyCurveKey& key)
{
    size_t bucket = Probe(key);
    if (m_Buckets[bucket].key.hash != 0)
        return m_Buckets[bucket].index;
    if (size_t(m_Count + 1) > m_Buckets.size() / 2)
    {
        // The 17th key turns 32 buckets into 64; the keys are placed anew, so the bucket found
        // before is stale.
        Grow(m_Count + 1);
        bucket = Probe(key);
    }
    m_Buckets[bucket].key = key;
    m_Buckets[bucket].index = m_Count;
    return m_Count++;
}

int LegacyCurveKeySet::Find(const LegacyCurveKey& key) const
{
    const Bucket& bucket = m_Buckets[Probe(key)];
    return bucket.key.hash != 0 ? bucket.index : kNotFound;
}
