// The tessellation of closed 2D paths into convex pieces: the GLU tessellator turns the paths
// (odd winding rule: nested paths make holes, overlaps cancel) into triangles, which are then
// merged across their shared edges into convex polygons of at most a given number of vertices.
#pragma once

#include <vector>

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Textures/ContourTriangulation.h"

/// Counter-clockwise convex pieces of at most maxVertices vertices covering the area the paths
/// enclose an odd number of times; false (and no pieces) when the tessellator fails.
bool TessellateConvexPieces(const std::vector<Contour2D>& contours, int maxVertices,
                            std::vector<std::vector<Vector2f>>& pieces);
