// Loading and ray and distance queries of cooked triangle meshes.
#include "Platform/PhysX/NxTriangleMesh.h"

#include <cmath>

#include "Platform/PhysX/NxCookedMeshFormat.h"

using nxkit::LocalHit;
using nxkit::Vec3d;

NxTriangleMesh::NxTriangleMesh(NxUserAllocator& allocator)
    : m_Vertices(nxkit::StlAllocator<Vector3f>(allocator)), m_Indices(nxkit::StlAllocator<uint32_t>(allocator))
{
}

NxTriangleMesh* NxTriangleMesh::Load(const NxStream& stream, NxUserAllocator& allocator)
{
    nxkit::CookedReader reader(stream);
    if (reader.ReadU32() != nxkit::kCookedTriangleMeshTag || reader.ReadU32() != nxkit::kCookedMeshVersion) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createTriangleMesh: the stream holds no cooked triangle mesh");
        return nullptr;
    }
    uint32_t flags = reader.ReadU32();
    uint32_t vertexCount = reader.ReadU32();
    uint32_t triangleCount = reader.ReadU32();
    if (vertexCount == 0 || triangleCount == 0 || vertexCount > nxkit::kMaxCookedVertices ||
        triangleCount > nxkit::kMaxCookedTriangles) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createTriangleMesh: the cooked mesh has invalid counts");
        return nullptr;
    }
    NxTriangleMesh* mesh = nxkit::New<NxTriangleMesh>(allocator, "NxTriangleMesh", allocator);
    if (mesh == nullptr)
        return nullptr;
    mesh->m_FlippedNormals = (flags & 1) != 0;
    mesh->m_Vertices.resize(vertexCount);
    mesh->m_Indices.resize(size_t(triangleCount) * 3);
    reader.Read(mesh->m_Vertices.data(), mesh->m_Vertices.size() * sizeof(Vector3f));
    reader.Read(mesh->m_Indices.data(), mesh->m_Indices.size() * sizeof(uint32_t));
    bool valid = reader.Finish();
    for (size_t i = 0; valid && i < mesh->m_Indices.size(); ++i)
        valid = mesh->m_Indices[i] < vertexCount;
    for (const Vector3f& v : mesh->m_Vertices) {
        valid = valid && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        mesh->m_Bounds.Encapsulate(v);
    }
    if (!valid) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createTriangleMesh: the cooked mesh is truncated or corrupted");
        nxkit::Delete(allocator, mesh);
        return nullptr;
    }
    return mesh;
}

bool NxTriangleMesh::Raycast(const Vec3d& origin, const Vec3d& dir, double maxDistance, bool doubleSided,
                             LocalHit& hit) const
{
    LocalHit boundsHit;
    Vec3d centre(m_Bounds.GetCenter()), extent(m_Bounds.GetExtent());
    if (!nxkit::RaycastBox(origin - centre, dir, extent, maxDistance, boundsHit))
        return false;
    bool found = false;
    double best = maxDistance;
    uint32_t triangleCount = getNbTriangles();
    for (uint32_t i = 0; i < triangleCount; ++i) {
        Vec3d a(m_Vertices[m_Indices[3 * i]]), b(m_Vertices[m_Indices[3 * i + 1]]), c(m_Vertices[m_Indices[3 * i + 2]]);
        LocalHit candidate;
        // Flipped: test the reversed triangle, whose front is the other side, and map u, v back.
        bool hitTriangle = m_FlippedNormals
                               ? nxkit::RaycastTriangle(origin, dir, a, c, b, doubleSided, best, candidate)
                               : nxkit::RaycastTriangle(origin, dir, a, b, c, doubleSided, best, candidate);
        if (!hitTriangle || (found && candidate.distance >= best))
            continue;
        if (m_FlippedNormals) {
            double u = candidate.u;
            candidate.u = candidate.v;
            candidate.v = u;
        }
        candidate.faceIndex = i;
        hit = candidate;
        best = candidate.distance;
        found = true;
    }
    return found;
}

double NxTriangleMesh::SqrDistanceTo(const Vec3d& p) const
{
    double best = INFINITY;
    uint32_t triangleCount = getNbTriangles();
    for (uint32_t i = 0; i < triangleCount; ++i) {
        Vec3d a(m_Vertices[m_Indices[3 * i]]), b(m_Vertices[m_Indices[3 * i + 1]]), c(m_Vertices[m_Indices[3 * i + 2]]);
        Vec3d offset = p - nxkit::ClosestPointOnTriangle(p, a, b, c);
        double distance = Dot(offset, offset);
        if (distance < best)
            best = distance;
    }
    return best;
}
