// The test that a point set makes a proper convex polygon for the library's polygon shape.
#pragma once

#include "Runtime/Core/Math/Vector2f.h"

/// Whether the points (3 to 8, all finite) still span a convex hull of at least 3 points, with no
/// edge of zero length and a positive finite area, once points closer than 0.05 to an earlier
/// point are dropped. The same holds for the hull the library's polygon set-up computes itself
/// (its own welding, the same gift wrapping), so a point set that passes never reaches it
/// degenerate.
bool IsValidPolygon2D(const Vector2f* points, int count);
