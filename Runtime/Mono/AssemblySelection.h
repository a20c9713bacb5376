// A bit set with one bit per assembly index: a set bit asks for that assembly to be loaded.
#pragma once

#include <cstdint>
#include <vector>

struct AssemblySelection {
    explicit AssemblySelection(int bitCount = 0) : words(size_t((bitCount + 31) / 32), 0u), count(bitCount) {}

    bool Test(int index) const
    {
        return index >= 0 && index < count && (words[size_t(index / 32)] >> (index % 32)) & 1u;
    }
    void Set(int index, bool value = true)
    {
        if (index < 0 || index >= count)
            return;
        const uint32_t bit = 1u << (index % 32);
        if (value)
            words[size_t(index / 32)] |= bit;
        else
            words[size_t(index / 32)] &= ~bit;
    }

    std::vector<uint32_t> words;
    int count;
};
