// A stable least-significant-byte-first radix sort of 32-bit keys that answers a permutation.
// Each call starts from the permutation of the previous one, so that successive calls sort by
// several keys (the last call's key first). Working memory grows to the largest count seen.
#pragma once

#include <cstdint>
#include <vector>

class RadixSort {
public:
    /// Sorts the indices of `keys` (signed keys place negative values first); returns the
    /// permutation: element i of the sorted order is keys[GetRanks()[i]].
    const uint32_t* Sort(const uint32_t* keys, uint32_t count, bool signedKeys = false);
    const uint32_t* GetRanks() const { return m_Ranks.data(); }
    /// Forgets the previous order: the next sort starts from the identity.
    void Reset() { m_Ranks.clear(); }

private:
    std::vector<uint32_t> m_Ranks;
    std::vector<uint32_t> m_Scratch;
};
