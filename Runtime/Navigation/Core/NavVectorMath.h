// Small inline vector operations on the navigation core's points: three floats (x, y, z) with y
// up. The 2D forms work on x/z.
#pragma once

#include <cmath>

/// The largest finite float: a distance or cost beyond every real one.
constexpr float kNavFloatMax = 3.4028235e38f;

inline void navCopy3(float* out, const float* in)
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
}

inline void navSet3(float* out, float x, float y, float z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

inline void navSubtract3(float* out, const float* a, const float* b)
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

inline float navDot3(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline float navDot2D(const float* a, const float* b)
{
    return a[0] * b[0] + a[2] * b[2];
}

inline float navDistanceSq3(const float* a, const float* b)
{
    float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

inline float navDistance3(const float* a, const float* b)
{
    return std::sqrt(navDistanceSq3(a, b));
}

inline float navDistanceSq2D(const float* a, const float* b)
{
    float dx = a[0] - b[0], dz = a[2] - b[2];
    return dx * dx + dz * dz;
}

inline float navDistance2D(const float* a, const float* b)
{
    return std::sqrt(navDistanceSq2D(a, b));
}

/// out = base + direction * scale.
inline void navAddScaled3(float* out, const float* base, const float* direction, float scale)
{
    out[0] = base[0] + direction[0] * scale;
    out[1] = base[1] + direction[1] * scale;
    out[2] = base[2] + direction[2] * scale;
}

/// out = a + (b - a) * t.
inline void navLerp3(float* out, const float* a, const float* b, float t)
{
    out[0] = a[0] + (b[0] - a[0]) * t;
    out[1] = a[1] + (b[1] - a[1]) * t;
    out[2] = a[2] + (b[2] - a[2]) * t;
}

/// Points closer than 1/16384 (3D) count as one.
inline bool navPointsEqual(const float* a, const float* b)
{
    constexpr float kEqualDistanceSq = 1.0f / (16384.0f * 16384.0f);
    return navDistanceSq3(a, b) < kEqualDistanceSq;
}

/// Twice the signed area of the triangle a, b, c on x/z.
inline float navTriArea2D(const float* a, const float* b, const float* c)
{
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}
