// Sphere: centre and radius.
#pragma once

#include "Runtime/Core/Math/Vector3f.h"

// Default construction gives a zero-radius sphere at the origin; radii are stored unchecked.
struct Sphere {
    Vector3f center;
    float radius = 0.0f;

    constexpr Sphere() = default;
    constexpr Sphere(const Vector3f& c, float r) : center(c), radius(r) {}
};
