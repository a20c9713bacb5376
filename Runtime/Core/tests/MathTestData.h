// Deterministic test data for the math tests: a small linear congruential generator (the same
// numbers on every platform) and bitwise comparison of float buffers.
#pragma once

#include <cstdint>
#include <cstring>

#include "Runtime/Core/Math/Matrix4x4f.h"

class MathTestRandom {
public:
    explicit MathTestRandom(uint32_t seed) : m_State(seed) {}

    uint32_t NextBits()
    {
        m_State = m_State * 1664525u + 1013904223u;
        return m_State;
    }
    /// Uniform in [low, high).
    float Range(float low, float high)
    {
        return low + (high - low) * (static_cast<float>(NextBits() >> 8) / 16777216.0f);
    }
    int Index(int count) { return static_cast<int>((NextBits() >> 8) % static_cast<uint32_t>(count)); }
    Matrix4x4f NextMatrix(float magnitude = 4.0f)
    {
        Matrix4x4f m;
        for (float& f : m.m_Data)
            f = Range(-magnitude, magnitude);
        return m;
    }

private:
    uint32_t m_State;
};

/// Sets every float of m to the given bit pattern (a guard value no kernel produces).
inline void FillWithPattern(Matrix4x4f& m, uint32_t bits)
{
    for (float& f : m.m_Data)
        std::memcpy(&f, &bits, sizeof(bits));
}

inline bool SameBits(const void* a, const void* b, size_t bytes) { return std::memcmp(a, b, bytes) == 0; }
