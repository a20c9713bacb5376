// Gradient noise: mirror symmetry, zeros on the lattice and the period of the permutation.
#include "Runtime/Meshes/PerlinNoise.h"

#include <cmath>

#include <gtest/gtest.h>

// The mirror checks demand equality, but the period checks allow a small error because adding 256
// to a value such as 0.3 rounds its fraction.
TEST(PerlinNoise, IsMirroredZeroOnTheLatticeAndRepeatsEvery256)
{
    const float samples[][2] = {{0.3f, 0.7f}, {12.25f, 3.5f}, {100.9f, 0.1f}, {5.5f, 200.75f}};
    bool anyNonZero = false;
    for (const auto& s : samples)
    {
        const float value = PerlinNoise(s[0], s[1]);
        EXPECT_EQ(value, PerlinNoise(-s[0], s[1]));
        EXPECT_EQ(value, PerlinNoise(s[0], -s[1]));
        EXPECT_NEAR(value, PerlinNoise(s[0] + 256.0f, s[1]), 1e-4f);
        EXPECT_NEAR(value, PerlinNoise(s[0], s[1] + 256.0f), 1e-4f);
        EXPECT_LE(std::fabs(value), 1.5f);
        // Without this a function that returned 0 everywhere would pass the other checks.
        anyNonZero = anyNonZero || value != 0.0f;
    }
    EXPECT_TRUE(anyNonZero);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            EXPECT_EQ(0.0f, PerlinNoise(float(x * 37), float(y * 11)));
}
