// Plane as normal n and distance d, four consecutive floats (plane arrays are packed). The signed
// distance of p is n·p + d; positive is the kept side, a point is behind when it is below 0.
#pragma once

#include <type_traits>

#include "Runtime/Core/Math/Vector3f.h"

struct Plane {
    Vector3f normal;
    float distance = 0.0f;

    constexpr Plane() = default;
    constexpr Plane(const Vector3f& n, float d) : normal(n), distance(d) {}
    constexpr Plane(float a, float b, float c, float d) : normal(a, b, c), distance(d) {}

    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + distance; }
    /// Divides n and d by the length of n.
    void Normalize()
    {
        float inverseLength = 1.0f / Magnitude(normal);
        normal *= inverseLength;
        distance *= inverseLength;
    }
};

static_assert(sizeof(Plane) == 16 && std::is_standard_layout<Plane>::value &&
                  std::is_trivially_copyable<Plane>::value,
              "Plane arrays are packed records of four floats");
