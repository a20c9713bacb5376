// Access to and validity of the caller's triangle sets.
#include "Platform/PhysX/NxMeshDesc.h"

#include <cmath>
#include <cstring>

// Reads vertices and triangles out of the caller's strided arrays and checks them before use.
// GetPoint and GetTriangle do no range checks of their own, so isValid must have passed before
// they are used on outside data. Convex descriptions are checked by viewing them as a triangle
// set, unless their hull is to be computed from the points alone.
const float* NxSimpleTriangleMesh::GetPoint(uint32_t i) const
{
    return reinterpret_cast<const float*>(static_cast<const uint8_t*>(points) + size_t(i) * pointStrideBytes);
}

void NxSimpleTriangleMesh::GetTriangle(uint32_t i, uint32_t out[3]) const
{
    // Widening to size_t before the multiplication keeps large offsets from wrapping at 32 bits
    // where size_t is wider.
    const uint8_t* base = static_cast<const uint8_t*>(triangles) + size_t(i) * triangleStrideBytes;
    for (int k = 0; k < 3; ++k) {
        if (flags & NX_MF_16_BIT_INDICES) {
            uint16_t index;
            // memcpy allows indices at any alignment, as an arbitrary stride can produce.
            std::memcpy(&index, base + k * sizeof(uint16_t), sizeof(index));
            out[k] = index;
        } else {
            std::memcpy(&out[k], base + k * sizeof(uint32_t), sizeof(uint32_t));
        }
    }
}

static bool ArePointsValid(const void* points, uint32_t count, uint32_t stride)
{
    if (points == nullptr || count == 0 || stride < 3 * sizeof(float))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        float p[3];
        std::memcpy(p, static_cast<const uint8_t*>(points) + size_t(i) * stride, sizeof(p));
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            return false;
    }
    return true;
}

bool NxSimpleTriangleMesh::isValid() const
{
    if (!ArePointsValid(points, numVertices, pointStrideBytes))
        return false;
    if (numTriangles == 0 || triangles == nullptr)
        return false;
    uint32_t indexSize = (flags & NX_MF_16_BIT_INDICES) ? sizeof(uint16_t) : sizeof(uint32_t);
    // Three indices take 6 bytes at 16 bits or 12 at 32; a larger stride skips data between
    // triangles. This has to hold before GetTriangle reads below.
    if (triangleStrideBytes < 3 * indexSize)
        return false;
    for (uint32_t i = 0; i < numTriangles; ++i) {
        uint32_t indices[3];
        GetTriangle(i, indices);
        if (indices[0] >= numVertices || indices[1] >= numVertices || indices[2] >= numVertices)
            return false;
    }
    return true;
}

bool NxTriangleMeshDesc::isValid() const
{
    // Accepts axes 0, 1 and 2 or the marker 255; 3, for instance, is refused.
    if (heightFieldVerticalAxis != NX_NOT_HEIGHTFIELD && heightFieldVerticalAxis > 2)
        return false;
    if (!std::isfinite(convexEdgeThreshold) || !std::isfinite(heightFieldVerticalExtent))
        return false;
    return NxSimpleTriangleMesh::isValid();
}

NxSimpleTriangleMesh NxConvexMeshDesc::AsTriangleSet() const
{
    NxSimpleTriangleMesh set;
    set.numVertices = numVertices;
    set.numTriangles = numTriangles;
    set.pointStrideBytes = pointStrideBytes;
    set.triangleStrideBytes = triangleStrideBytes;
    set.points = points;
    set.triangles = triangles;
    // The two kept bits have the same values in both enums. The hull bit has no mesh counterpart
    // and is masked off: flags 6 become 2.
    set.flags = flags & (NX_CF_FLIPNORMALS | NX_CF_16_BIT_INDICES);
    return set;
}

bool NxConvexMeshDesc::isValid() const
{
    // The triangle fields are neither read nor checked in this case, so they may be null or zero.
    if (flags & NX_CF_COMPUTE_CONVEX)
        return ArePointsValid(points, numVertices, pointStrideBytes);
    return AsTriangleSet().isValid();
}
