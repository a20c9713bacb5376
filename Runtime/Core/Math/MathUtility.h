// Scalar math helpers and constants shared by the engine.
#pragma once

const float kPI = 3.14159265358979323846f;
const float kDegreesToRadians = kPI / 180.0f;

/// `low` when value < low, else `high` when value > high, else value (so `low` wins only when
/// both bounds are crossed, which needs low > high).
template <typename T>
constexpr T Clamp(T value, T low, T high)
{
    return value < low ? low : (value > high ? high : value);
}
