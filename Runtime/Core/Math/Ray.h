// Ray: origin and direction (the direction need not be unit length).
#pragma once

#include "Runtime/Core/Math/Vector3f.h"

struct Ray {
    Vector3f origin;
    Vector3f direction;

    constexpr Ray() = default;
    constexpr Ray(const Vector3f& o, const Vector3f& d) : origin(o), direction(d) {}

    Vector3f GetPoint(float t) const { return origin + direction * t; }
};
