// The kit's convex hull of a point set, for convex cooking: an incremental hull in double
// precision; coplanar sets give a flat hull bounded by two opposite face planes and edge planes.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxConvexMesh.h"
#include "Platform/PhysX/NxKitServices.h"

namespace nxkit {

struct ConvexHull {
    Array<Vector3f> vertices;
    /// Outward-facing triangles, three vertex indices each.
    Array<uint32_t> indices;
    Array<NxConvexPlane> planes;
};

/// False when the points span no area (fewer than three distinct points, or all on one line).
bool BuildConvexHull(const Vector3f* points, uint32_t count, ConvexHull& hull);

/// A hull from triangles that already describe it: the planes of the non-degenerate triangles.
/// False when no triangle has an area.
bool HullFromTriangles(const Vector3f* points, uint32_t pointCount, const uint32_t* indices, uint32_t triangleCount,
                       ConvexHull& hull);

}  // namespace nxkit
