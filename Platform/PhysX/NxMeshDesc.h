// Descriptions of triangle sets handed to the kit: CCD skeletons, triangle meshes and convex
// meshes to cook. The kit copies what it needs; the caller keeps its arrays.
#pragma once

#include <cstdint>

enum NxMeshFlags {
    /// The triangles' front is the other side.
    NX_MF_FLIPNORMALS = 1 << 0,
    /// Indices are 16-bit, else 32-bit.
    NX_MF_16_BIT_INDICES = 1 << 1
};

enum NxConvexFlags {
    NX_CF_FLIPNORMALS = 1 << 0,
    NX_CF_16_BIT_INDICES = 1 << 1,
    /// Cook the convex hull of the points; the triangles are not needed.
    NX_CF_COMPUTE_CONVEX = 1 << 2
};

/// The vertical axis value of a triangle mesh that is not a height field.
enum { NX_NOT_HEIGHTFIELD = 255 };

struct NxSimpleTriangleMesh {
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 0;
    uint32_t triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    uint32_t flags = 0;

    /// Vertices and triangles present, strides large enough, every index below the vertex count,
    /// every point finite.
    bool isValid() const;
    /// Vertex i as three floats.
    const float* GetPoint(uint32_t i) const;
    /// The three vertex indices of triangle i.
    void GetTriangle(uint32_t i, uint32_t out[3]) const;
};

struct NxTriangleMeshDesc : NxSimpleTriangleMesh {
    uint32_t materialIndexStride = 0;
    const void* materialIndices = nullptr;
    uint32_t heightFieldVerticalAxis = NX_NOT_HEIGHTFIELD;
    float heightFieldVerticalExtent = 0.0f;
    void* pmap = nullptr;
    float convexEdgeThreshold = 0.001f;

    bool isValid() const;
};

struct NxConvexMeshDesc {
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 0;
    uint32_t triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    uint32_t flags = 0;

    /// Points present and finite; triangles present and in range unless the hull is computed.
    bool isValid() const;
    /// The same set viewed as a triangle set (convex flags share the mesh flag bits).
    NxSimpleTriangleMesh AsTriangleSet() const;
};
