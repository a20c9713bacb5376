// The test that a point set makes a proper convex polygon for the library's polygon shape.
#pragma once

#include "Runtime/Core/Math/Vector2f.h"

/// Points closer than this to a point already taken are dropped by the test (squared distance).
inline constexpr float kPolygon2DWeldDistanceSquared = 0.0025f;

/// Whether the points (3 to 8, all finite) still span a convex hull of at least 3 points, with no
/// edge of zero length and a positive finite area, once points closer than 0.05 to an earlier
/// point are dropped. With taken, receives those kept points in order (count in takenCount): the
/// polygon shape is built from exactly them, so the library's own hull is the one tested here.
bool IsValidPolygon2D(const Vector2f* points, int count, Vector2f* taken = nullptr, int* takenCount = nullptr);
