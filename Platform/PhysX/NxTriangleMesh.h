// A cooked triangle mesh, created by the SDK from a cooked stream and shared by the shapes that
// use it. Its triangles' front is the side (b - a) x (c - a) points to, or the other side when
// cooked with flipped normals. A tree of the triangles' bounds finds those near a region, and each
// triangle knows the triangles across its edges.
#pragma once

#include <cstdint>

#include "Platform/PhysX/BoundsTree.h"
#include "Platform/PhysX/NxKitServices.h"
#include "Platform/PhysX/ShapeGeometry.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"

class NxStream;

class NxTriangleMesh {
public:
    uint32_t getNbVertices() const { return uint32_t(m_Vertices.size()); }
    const Vector3f* getVertices() const { return m_Vertices.data(); }
    uint32_t getNbTriangles() const { return uint32_t(m_Indices.size() / 3); }
    /// Three 32-bit vertex indices per triangle.
    const uint32_t* getTriangles() const { return m_Indices.data(); }
    bool hasFlippedNormals() const { return m_FlippedNormals; }
    /// Shapes that use the mesh; the SDK releases it only at 0.
    uint32_t getReferenceCount() const { return m_ReferenceCount; }
    const MinMaxAABB& getLocalBounds() const { return m_Bounds; }

    /// The nearest triangle hit in the mesh's frame; face index = triangle index.
    bool Raycast(const nxkit::Vec3d& origin, const nxkit::Vec3d& dir, double maxDistance, bool doubleSided,
                 nxkit::LocalHit& hit) const;
    /// Squared distance from p to the nearest triangle.
    double SqrDistanceTo(const nxkit::Vec3d& p) const;
    /// Calls visit(triangle index) for the triangles whose bounds touch the box of the mesh's
    /// frame; a visitor answering false stops.
    template <class Visitor>
    void forEachTriangle(const MinMaxAABB& box, Visitor&& visit) const
    {
        m_Tree.Query(box, visit);
    }
    /// The triangle across edge k (from corner k to corner k + 1) of the triangle: the one other
    /// triangle with an edge between the same two points; -1 for an edge of the mesh's border or
    /// one shared by more than two triangles.
    int32_t getEdgeNeighbour(uint32_t triangle, uint32_t edge) const { return m_Neighbours[3 * triangle + edge]; }

    /// Reads a cooked triangle mesh; null (with an error report) when the stream is not one.
    static NxTriangleMesh* Load(const NxStream& stream, NxUserAllocator& allocator);

    void AddReference() { ++m_ReferenceCount; }
    void RemoveReference() { --m_ReferenceCount; }

    explicit NxTriangleMesh(NxUserAllocator& allocator);

private:
    void BuildTree();
    void FindNeighbours();

    nxkit::Array<Vector3f> m_Vertices;
    nxkit::Array<uint32_t> m_Indices;
    nxkit::BoundsTree m_Tree;
    nxkit::Array<int32_t> m_Neighbours;
    MinMaxAABB m_Bounds;
    bool m_FlippedNormals = false;
    uint32_t m_ReferenceCount = 0;
};
