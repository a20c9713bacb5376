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
