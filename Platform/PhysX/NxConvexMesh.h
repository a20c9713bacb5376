// A cooked convex mesh: its hull vertices and triangles and the bounding planes of the solid
// (a flat hull is bounded by its two opposite face planes and its edge planes).
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxKitServices.h"
#include "Platform/PhysX/ShapeGeometry.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"

class NxStream;

/// n . x <= d inside; face is the hull triangle on the plane, or kNoFace for an edge plane.
struct NxConvexPlane {
    Vector3f normal;
    float d = 0.0f;
    uint32_t face = 0;
    static const uint32_t kNoFace = 0xFFFFFFFFu;
};

class NxConvexMesh {
public:
    uint32_t getNbVertices() const { return uint32_t(m_Vertices.size()); }
    const Vector3f* getVertices() const { return m_Vertices.data(); }
    uint32_t getNbTriangles() const { return uint32_t(m_Indices.size() / 3); }
    const uint32_t* getTriangles() const { return m_Indices.data(); }
    uint32_t getNbPlanes() const { return uint32_t(m_Planes.size()); }
    const NxConvexPlane* getPlanes() const { return m_Planes.data(); }
    uint32_t getReferenceCount() const { return m_ReferenceCount; }
    const MinMaxAABB& getLocalBounds() const { return m_Bounds; }

    bool Raycast(const nxkit::Vec3d& origin, const nxkit::Vec3d& dir, double maxDistance, nxkit::LocalHit& hit) const;
    /// 0 inside the solid, else the squared distance to the hull surface.
    double SqrDistanceTo(const nxkit::Vec3d& p) const;

    /// Reads a cooked convex mesh; null (with an error report) when the stream is not one.
    static NxConvexMesh* Load(const NxStream& stream, NxUserAllocator& allocator);

    void AddReference() { ++m_ReferenceCount; }
    void RemoveReference() { --m_ReferenceCount; }

    explicit NxConvexMesh(NxUserAllocator& allocator);

private:
    nxkit::Array<Vector3f> m_Vertices;
    nxkit::Array<uint32_t> m_Indices;
    nxkit::Array<NxConvexPlane> m_Planes;
    MinMaxAABB m_Bounds;
    uint32_t m_ReferenceCount = 0;
};
