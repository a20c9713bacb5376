// Clamp inside, below and above its range, and with crossed bounds.
#include "Runtime/Core/Math/MathUtility.h"

#include <gtest/gtest.h>

TEST(MathUtility, ClampChecksTheLowBoundFirst)
{
    struct Case {
        int value, low, high, clamped;
    };
    const Case cases[] = {
        {3, 0, 4, 3}, {-1, 0, 4, 0}, {9, 0, 4, 4}, {0, 0, 0, 0},
        // Crossed bounds (an empty list's "count - 1"): below low gives low, anything else high.
        {-1, 0, -1, 0}, {0, 0, -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.clamped, Clamp(c.value, c.low, c.high)) << c.value << " in " << c.low << ".." << c.high;
    EXPECT_FLOAT_EQ(1.0f, Clamp(1.5f, 0.0f, 1.0f));
}
