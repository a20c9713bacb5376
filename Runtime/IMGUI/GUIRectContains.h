// Whether a point falls inside a GUI rectangle, the test behind clicks, hovers and clips.
#pragma once

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"

/// Inside means on or after the left and top edges and before the right and bottom ones.
inline bool Contains(const Rectf& rect, const Vector2f& point)
{
    return point.x >= rect.x && point.x < rect.GetXMax() && point.y >= rect.y && point.y < rect.GetYMax();
}
