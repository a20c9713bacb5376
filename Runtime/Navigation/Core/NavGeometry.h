// Geometry helpers of the navigation core on points, segments, triangles and convex polygons.
// Points are three floats (x, y, z) with y up; the 2D functions work on x/z and ignore y.
// Polygons are wound as the navigation data winds them: clockwise seen from above.
#pragma once

#include <cstdint>

/// The point of triangle a, b, c closest to p (3D).
void nearestPointOnTriangle(const float* p, const float* a, const float* b, const float* c, float* out);

/// True, with the height, when p lies over the triangle on x/z (within 0.0001 of its
/// barycentric range); otherwise false and the height is untouched.
bool heightOnTriangle(const float* p, const float* a, const float* b, const float* c, float& outHeight);

/// Squared 2D distance from pt to the segment p->q; t in [0, 1] is where the nearest point lies.
float pointSegmentDistanceSq2D(const float* pt, const float* p, const float* q, float& outT);

/// True when pt lies inside or on the border of the convex polygon.
bool pointInConvexPolygon2D(const float* pt, const float* vertices, int count);

/// Inside flag by crossing count; per edge j (starting at vertex j) the squared distance to pt
/// and the parameter of the nearest point.
bool edgeDistancesToPolygon2D(const float* pt, const float* vertices, int count, float* outDistances,
                              float* outParameters);

/// True when the segment p0->p1 meets the convex polygon, with the entry and exit parameters and
/// the edges crossed there (-1 when the segment starts or ends inside).
bool clipSegmentByConvexPolygon2D(const float* p0, const float* p1, const float* vertices, int count, float& outTMin,
                                  float& outTMax, int& outEntryEdge, int& outExitEdge);

/// True when two convex polygons overlap; touching ones do not.
bool convexPolygonsOverlap2D(const float* polygonA, int countA, const float* polygonB, int countB);

/// Extent of the polygon's projection on the axis (x at axis[0], z at axis[2]).
void projectPolygonOnAxis(const float* axis, const float* vertices, int count, float& outMin, float& outMax);

/// Side code 0-7 of the region outside the bounds that holds pt, kNavSideInsideTile inside.
uint8_t classifyPointAgainstBounds(const float* pt, const float* boundsMin, const float* boundsMax);
