// Carving obstacle boxes out of one navigation tile: each box becomes a convex hull widened by the
// agents' size, the ground polygons it reaches are replaced by the triangles of the polygon minus
// the hull (merged back into convex polygons of at most 6 vertices), and a rebuilt tile blob with
// fresh neighbour codes, detail meshes and the tile's off-mesh links takes the tile's slot and
// reference. Positions are relative to the tile centre and quantised to 0.01, so that pieces of
// neighbouring polygons land on identical vertices and exact comparisons find shared edges.
// Main thread only; the mesh must not be queried meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Navigation/Core/NavMesh.h"

/// Box axes shorter than this (squared) make the box carve nothing.
constexpr float kCarveMinAxisLengthSq = 9.999999e-9f;
/// A box axis within 10 degrees of a world axis makes that axis need no bevel planes.
constexpr float kCarveAlignedCosine = 0.9848077f;
/// Border edges are recognised this close to the tile bounds.
constexpr float kCarveBorderTolerance = 0.01f;

/// Planes (nx, ny, nz, d); a point is inside when n . p + d <= 0 for every plane.
typedef dynamic_array<Vector4f> CarveHull;
/// A polygon's corner positions.
typedef dynamic_array<Vector3f> CarvePoints;

struct CarvePolygon {
    uint16_t neighbours[6];  ///< polygon index + 1, 0 = none
    uint16_t vertices[6];
    int32_t vertexCount;
    int32_t carved;  ///< 1 for pieces made by carving
};
static_assert(sizeof(CarvePolygon) == 32, "carve polygon is 32 bytes");

struct CarveMesh {
    CarveMesh() : polygons(kMemTempAlloc), vertices(kMemTempAlloc), source(kMemTempAlloc) {}
    dynamic_array<CarvePolygon> polygons;
    dynamic_array<Vector3f> vertices;  ///< relative to the tile centre, quantised
    dynamic_array<int> source;         ///< per polygon: the tile polygon it comes from
};

/// The nearest multiple of 0.01, halves upward.
float QuantizeCarveCoordinate(float x);
/// Positive area on x/z that is large against the polygon's spokes.
bool IsUsablePolygon(const Vector3f* points, int count);

/// False (an empty hull) when a box axis is degenerate. R and H are the tile's agent radius and
/// height, centre its centre; bounds are the box's world bounds.
bool BuildCarveHull(const Matrix4x4f& transform, const Vector3f& halfExtents, const MinMaxAABB& bounds,
                    float agentRadius, float agentHeight, const Vector3f& centre, CarveHull& outHull);
/// The tile's vertices and ground polygons, relative to centre.
void BuildCarveMesh(const dtMeshTile& tile, const Vector3f& centre, CarveMesh& mesh);
/// True when any polygon was cut.
bool CarveMeshByHulls(CarveMesh& mesh, const CarveHull* hulls, size_t hullCount);
/// The part of the polygon inside the hull; empty when it lies outside.
void ClipPolygonByHull(const CarvePoints& polygon, const CarveHull& hull, CarvePoints& outInside);
/// The part with n . p + d <= 0.
void ClipPolygonByPlane(const CarvePoints& polygon, const Vector4f& plane, CarvePoints& out);
/// Triangles covering polygon minus the convex region inside it.
void SubtractConvexRegion(const CarvePoints& polygon, const CarvePoints& region, dynamic_array<CarvePoints>& outPieces);
void MergePieces(dynamic_array<CarvePoints>& pieces);
/// Joins two polygons across an edge they share when the result is strictly convex with at
/// most 6 vertices.
bool TryMergeConvex(const CarvePoints& a, const CarvePoints& b, CarvePoints& outMerged);
/// Drops unusable polygons and links polygons that share an edge.
void CleanCarveMesh(CarveMesh& mesh);
/// The rebuilt tile blob (allocated with allocNavMemory) and its size; null without memory or when
/// the source has fewer vertices than its off-mesh links have end points.
uint8_t* WriteCarvedTile(const CarveMesh& mesh, const dtMeshTile& source, int32_t& outSize);

/// Cuts count boxes (local-to-world matrices, half-extents, world bounds) out of the tile and
/// replaces it with the rebuilt tile under the same reference. When the mesh refuses the rebuilt
/// tile, the tile as it was goes back into its slot. Success when the tile was rebuilt or nothing
/// was cut; the insertion's status when the rebuilt tile was refused.
NavStatus CarveTile(const dtMeshTile* tile, dtNavMesh* mesh, int count, const Matrix4x4f* transforms,
                    const Vector3f* halfExtents, const MinMaxAABB* bounds);
