// The joints' angles are degrees (angular speeds degrees per second) and reach the kit in radians.
#pragma once

/// degrees / 360 × 2π.
inline float JointRadians(float degrees)
{
    return degrees / 360.0f * 6.28318530717959f;
}
