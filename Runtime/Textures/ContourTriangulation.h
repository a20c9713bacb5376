// Triangulation of closed 2D contours with the GLU tessellator: separate triangles only (an
// edge-flag callback), the crossings it finds added as vertices.
#pragma once

#include <vector>

#include "Runtime/Core/Math/Vector2f.h"

/// One closed contour: its points, in order.
struct Contour2D {
    const Vector2f* points = nullptr;
    int count = 0;
};

enum class ContourWinding {
    /// Inside where the contours wind around a point a non-zero number of times.
    kNonZero,
    /// Inside where they wind around it an odd number of times: nested contours make holes.
    kOdd,
};

struct TriangulationPoint {
    double x, y;
};

/// Counter-clockwise triangles (three indices into `vertices` each, zero-area ones dropped) over
/// the area the contours enclose by the winding rule. `vertices` holds the contours' points in
/// order, then the crossings. False (and empty outputs) when the tessellator fails.
bool TriangulateContours(const std::vector<Contour2D>& contours, ContourWinding winding,
                         std::vector<TriangulationPoint>& vertices, std::vector<int>& triangles);
