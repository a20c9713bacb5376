// Small checks and measures on the 2D values the colliders, joints and queries take.
#pragma once

#include <cmath>

#include "Runtime/Core/Math/Vector2f.h"

inline bool IsFinite(float value) { return std::isfinite(value); }
inline bool IsFinite(const Vector2f& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

inline float DistanceSquared(const Vector2f& a, const Vector2f& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
