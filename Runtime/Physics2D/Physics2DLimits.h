// The ranges 2D physics keeps its serialized values in, and the clamp that repairs them silently.
#pragma once

#include <algorithm>
#include <cmath>

/// Most 2D values are kept within plus or minus this.
inline constexpr float kPhysics2DMaxValue = 1000000.0f;
/// The smallest positive size, radius, mass or tunable.
inline constexpr float kPhysics2DMinPositive = 0.0001f;

/// The value clamped to [low, high]; NaN becomes low.
inline float ClampFinite(float value, float low, float high)
{
    if (!(value >= low))
        return low;
    return std::min(value, high);
}
