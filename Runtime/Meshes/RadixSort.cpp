/*
 * Sorts 32-bit keys without moving them, by building a list of indices in ascending key order.
 * Sort runs up to four stable passes, lowest byte first, each writing m_Scratch from m_Ranks and
 * swapping the two. The ranks survive between calls, so keys that are still in order cost one
 * scan. Equal keys therefore keep their order from the previous call, not their index order. The
 * returned pointer refers to m_Ranks and holds only until the next Sort.
 */
#include "Runtime/Meshes/RadixSort.h"

#include <numeric>

namespace {
const int kPasses = 4;
const int kBuckets = 256;
const int kSignBucket = 128;
}

const uint32_t* RadixSort::Sort(const uint32_t* keys, uint32_t count, bool signedKeys)
{
    // A new count makes the old ranks useless, so they restart as 0, 1, 2 and so on.
    if (m_Ranks.size() != count) {
        m_Ranks.resize(count);
        std::iota(m_Ranks.begin(), m_Ranks.end(), 0u);
    }
    m_Scratch.resize(count);
    if (count == 0)
        return m_Ranks.data();

    // Already in order under the current permutation: nothing to do.
    bool sorted = true;
    for (uint32_t i = 1; i < count && sorted; ++i) {
        const uint32_t a = keys[m_Ranks[i - 1]], b = keys[m_Ranks[i]];
        sorted = signedKeys ? int32_t(a) <= int32_t(b) : a <= b;
    }
    if (sorted)
        return m_Ranks.data();

    for (int pass = 0; pass < kPasses; ++pass) {
        const int shift = pass * 8;
        uint32_t histogram[kBuckets] = {};
        for (uint32_t i = 0; i < count; ++i)
            ++histogram[(keys[i] >> shift) & 0xFF];
        // A byte every key shares does not reorder anything.
        if (histogram[(keys[0] >> shift) & 0xFF] == count)
            continue;
        uint32_t offsets[kBuckets];
        const bool negativeFirst = signedKeys && pass == kPasses - 1;
        uint32_t running = 0;
        if (negativeFirst) {
            // Negative keys have a top byte of 128 to 255, so those buckets get the first places:
            // -1 (0xFF) lands before 1 (0x00).
            for (int bucket = kSignBucket; bucket < kBuckets; ++bucket) {
                offsets[bucket] = running;
                running += histogram[bucket];
            }
            for (int bucket = 0; bucket < kSignBucket; ++bucket) {
                offsets[bucket] = running;
                running += histogram[bucket];
            }
        } else {
            for (int bucket = 0; bucket < kBuckets; ++bucket) {
                offsets[bucket] = running;
                running += histogram[bucket];
            }
        }
        // Walking in current rank order keeps ties as earlier passes left them, which the lower
        // bytes' order depends on.
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t index = m_Ranks[i];
            m_Scratch[offsets[(keys[index] >> shift) & 0xFF]++] = index;
        }
        m_Ranks.swap(m_Scratch);
    }
    return m_Ranks.data();
}
