// Bit positions used by the size rules and the pixel-layout descriptions.
#pragma once

#include <cstdint>

/// Index of the highest set bit; -1 for 0.
inline int HighestSetBit(uint32_t value)
{
    return value == 0 ? -1 : 31 - __builtin_clz(value);
}

/// Index of the lowest set bit; -1 for 0.
inline int LowestSetBit(uint32_t value)
{
    return value == 0 ? -1 : __builtin_ctz(value);
}

/// Whether the value is a positive power of two.
inline bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

/// The smallest power of two not below the value; the value itself for 0 and below.
inline int NextPowerOfTwo(int value)
{
    if (value <= 1)
        return value <= 0 ? value : 1;
    return int(1u << (HighestSetBit(uint32_t(value - 1)) + 1));
}
