// The ranges the filter components clamp their fields into.
#pragma once

#include <algorithm>

const float kFilterMinCutoff = 10.0f;
const float kFilterMaxCutoff = 22000.0f;
const float kFilterMinResonance = 1.0f;
const float kFilterMaxResonance = 10.0f;
const float kFilterMinLevel = -10000.0f;

/// value clamped into [low, high]; NaN becomes low.
template <class T>
T ClampFilterValue(T value, T low, T high)
{
    return value >= low ? std::min(value, high) : low;
}
