// The checks the cloth components run on the settings scripts and the inspector write: a value out
// of its range is reported and replaced by the nearest value within it.
#pragma once

#include "Runtime/Core/Log/LogAssert.h"

inline const char* const kMustBeAboveZero = "value must be greater than 0";
inline const char* const kMustNotBeNegative = "value must be greater than or equal to 0";
inline const char* const kMustBeAtMostOne = "value must be smaller than or equal to 1";

/// 0 and above: below 0 reports and gives 0.
inline float CheckNonNegative(float value)
{
    if (value < 0.0f) {
        ErrorString(kMustNotBeNegative);
        return 0.0f;
    }
    return value;
}

/// 0 ... 1: below 0 reports and gives 0, above 1 reports and gives 1.
inline float CheckUnit(float value)
{
    value = CheckNonNegative(value);
    if (value > 1.0f) {
        ErrorString(kMustBeAtMostOne);
        return 1.0f;
    }
    return value;
}
