// The xorshift128 generator behind the scripts' random numbers: four 32-bit words, seeded by a
// linear recurrence, one step per draw. Its exact sequence is part of the game's content choice.
#pragma once

#include <cstdint>

class Rand {
public:
    explicit Rand(uint32_t seed = 0) { SetSeed(seed); }

    /// x = seed, then y, z and w each the previous word · 1812433253 + 1 (mod 2^32).
    void SetSeed(uint32_t seed)
    {
        x = seed;
        y = x * kSeedMultiplier + 1;
        z = y * kSeedMultiplier + 1;
        w = z * kSeedMultiplier + 1;
    }

    /// One step; the new w.
    uint32_t Get()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

    /// From 0 to 1, both included: the low 23 bits of one step times one unit above 2^-23.
    float GetFloat() { return ToFloat(Get()); }

    /// A draw turned into [0, 1] as GetFloat does: its low 23 bits times one unit above 2^-23.
    static float ToFloat(uint32_t bits) { return float(bits & kFloatMantissaMask) * kFloatScale; }

    /// One step; f·min + (1 − f)·max, so both ends can occur.
    float Range(float min, float max)
    {
        const float f = GetFloat();
        return f * min + (1.0f - f) * max;
    }

    /// min up to max − 1 when min < max, max + 1 up to min when min > max; min (and no step) when
    /// they are equal.
    int32_t RangeInt(int32_t min, int32_t max)
    {
        if (min < max)
            return int32_t(uint32_t(min) + Get() % (uint32_t(max) - uint32_t(min)));
        if (min > max)
            return int32_t(uint32_t(min) - Get() % (uint32_t(min) - uint32_t(max)));
        return min;
    }

    uint32_t x, y, z, w;

private:
    static constexpr uint32_t kSeedMultiplier = 1812433253u;
    static constexpr uint32_t kFloatMantissaMask = 0x007FFFFFu;
    /// Bit pattern 0x34000001: 1.1920930e-07, so the largest draw rounds to exactly 1.
    static constexpr float kFloatScale = 1.19209303e-07f;
};
