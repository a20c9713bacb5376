// The closed-form per-particle random values against the generator they stand for.
#include <gtest/gtest.h>

#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Particles/ParticleRandom.h"

namespace {

TEST(ParticleRandom, TheClosedFormIsTheGeneratorsFirstOutput)
{
    Rand pairs(12345);
    for (int i = 0; i < 1000000; ++i)
    {
        const uint32_t seed = pairs.Get();
        const uint32_t constant = pairs.Get();
        Rand generator(seed + constant);
        const uint32_t first = generator.Get();
        ASSERT_EQ(first, ParticleRandomBits(seed, constant)) << "seed " << seed << ", constant " << constant;
        ASSERT_EQ(Rand::ToFloat(first), ParticleRandomFloat(seed, constant));
    }
    // Seed 0 with constant 0 derives from s = 0: t = 0 and w = 0x714ACB3F.
    EXPECT_EQ(0x714ACB3Fu, Rand(0).w);
    EXPECT_EQ(0x714ACB3Fu ^ (0x714ACB3Fu >> 19), ParticleRandomBits(0, 0));
}

TEST(ParticleRandom, ValuesPerAxisAreTheFirstThreeOutputs)
{
    float x, y, z;
    ParticleRandomFloat3(7, 0x12460F3Bu, x, y, z);
    Rand generator(7 + 0x12460F3Bu);
    EXPECT_EQ(generator.GetFloat(), x);
    EXPECT_EQ(generator.GetFloat(), y);
    EXPECT_EQ(generator.GetFloat(), z);
    EXPECT_EQ(x, ParticleRandomFloat(7, 0x12460F3Bu));
    // The blend byte is the top 8 of the 23 bits.
    EXPECT_EQ((ParticleRandomBits(9, 3) & 0x7FFFFFu) >> 15, ParticleRandomByte(9, 3));
}

TEST(ParticleRandom, DrawsCoverBothEndsOfTheUnitRange)
{
    EXPECT_EQ(0.0f, Rand::ToFloat(0x00800000u));
    EXPECT_EQ(1.0f, Rand::ToFloat(0x007FFFFFu));
}

}  // namespace
