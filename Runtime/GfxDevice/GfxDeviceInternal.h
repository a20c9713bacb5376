// Small definitions the graphics device's source files share: the corners and triangle indices
// of a quad, rounding a size up to a multiple, and a four-float array as a vector.
#pragma once

#include "Runtime/Core/Math/Vector4f.h"

const int kQuadCorners = 4;
/// Indices of the two triangles a quad is drawn as.
const int kQuadTriangleIndices = 6;

inline int RoundUp(int value, int multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

inline Vector4f ToVector(const float values[4])
{
    return Vector4f(values[0], values[1], values[2], values[3]);
}
