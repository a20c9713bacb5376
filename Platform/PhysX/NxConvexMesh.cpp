// Loading and ray and distance queries of cooked convex meshes.
#include "Platform/PhysX/NxConvexMesh.h"

#include <cmath>

#include "Platform/PhysX/NxCookedMeshFormat.h"

using nxkit::LocalHit;
using nxkit::Vec3d;

// Rebuilds a convex solid from a cooked stream and answers ray and distance queries on it in the
// mesh's own space. Load fills the vertices, triangles and planes and checks them once, so the
// queries index and compare without further tests. Raycast needs only the planes, while
// SqrDistanceTo uses the planes to tell inside from outside and the triangles to measure. Neither
// query changes the mesh.
NxConvexMesh::NxConvexMesh(NxUserAllocator& allocator)
    : m_Vertices(nxkit::StlAllocator<Vector3f>(allocator)),
      m_Indices(nxkit::StlAllocator<uint32_t>(allocator)),
      m_Planes(nxkit::StlAllocator<NxConvexPlane>(allocator))
{
}

NxConvexMesh* NxConvexMesh::Load(const NxStream& stream, NxUserAllocator& allocator)
{
    nxkit::CookedReader reader(stream);
    if (reader.ReadU32() != nxkit::kCookedConvexMeshTag || reader.ReadU32() != nxkit::kCookedMeshVersion) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createConvexMesh: the stream holds no cooked convex mesh");
        return nullptr;
    }
    uint32_t vertexCount = reader.ReadU32();
    uint32_t triangleCount = reader.ReadU32();
    uint32_t planeCount = reader.ReadU32();
    // The counts size the arrays below, but the checksum can be compared only after all the data
    // has been read. They therefore have to be bounded here, before the stream is known to be
    // intact.
    if (vertexCount < 3 || triangleCount == 0 || planeCount == 0 || vertexCount > nxkit::kMaxCookedVertices ||
        triangleCount > nxkit::kMaxCookedTriangles || planeCount > nxkit::kMaxCookedTriangles) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createConvexMesh: the cooked mesh has invalid counts");
        return nullptr;
    }
    NxConvexMesh* mesh = nxkit::New<NxConvexMesh>(allocator, "NxConvexMesh", allocator);
    if (mesh == nullptr)
        return nullptr;
    mesh->m_Vertices.resize(vertexCount);
    mesh->m_Indices.resize(size_t(triangleCount) * 3);
    mesh->m_Planes.resize(planeCount);
    reader.Read(mesh->m_Vertices.data(), mesh->m_Vertices.size() * sizeof(Vector3f));
    reader.Read(mesh->m_Indices.data(), mesh->m_Indices.size() * sizeof(uint32_t));
    for (NxConvexPlane& plane : mesh->m_Planes) {
        plane.normal.x = reader.ReadFloat();
        plane.normal.y = reader.ReadFloat();
        plane.normal.z = reader.ReadFloat();
        plane.d = reader.ReadFloat();
        plane.face = reader.ReadU32();
    }
    bool valid = reader.Finish();
    // A matching checksum shows only that the bytes are those that were written, not that the
    // indices are in range. SqrDistanceTo uses them unchecked.
    for (size_t i = 0; valid && i < mesh->m_Indices.size(); ++i)
        valid = mesh->m_Indices[i] < vertexCount;
    for (const Vector3f& v : mesh->m_Vertices) {
        valid = valid && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        mesh->m_Bounds.Encapsulate(v);
    }
    // Raycast hands out these normals and face numbers as they are. A NaN normal fails too,
    // because the comparison with the tolerance is then false.
    for (const NxConvexPlane& plane : mesh->m_Planes)
        valid = valid && std::isfinite(plane.d) && std::fabs(SqrMagnitude(plane.normal) - 1.0f) < 1e-3f &&
                (plane.face == NxConvexPlane::kNoFace || plane.face < triangleCount);
    if (!valid) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createConvexMesh: the cooked mesh is truncated or corrupted");
        nxkit::Delete(allocator, mesh);
        return nullptr;
    }
    return mesh;
}

bool NxConvexMesh::Raycast(const Vec3d& origin, const Vec3d& dir, double maxDistance, LocalHit& hit) const
{
    double enter = -INFINITY, exit = INFINITY;
    const NxConvexPlane* enterPlane = nullptr;
    // Each plane cuts the ray to the part behind it: planes the ray runs against raise enter,
    // planes it runs along with lower exit. For -x <= 1 and x <= 1, a ray from x = -3 along +x has
    // height 2 and approach -1 at the first, so enter = 2, and height -4 and approach 1 at the
    // second, so exit = 4. It hits at 2.
    for (const NxConvexPlane& plane : m_Planes) {
        Vec3d normal(plane.normal);
        double height = Dot(normal, origin) - double(plane.d);
        double approach = Dot(normal, dir);
        // A ray parallel to a plane never crosses it: it misses the solid when it runs outside,
        // and otherwise the plane sets no bound. This also keeps zero out of the division.
        if (approach == 0.0) {
            if (height > 0.0)
                return false;
            continue;
        }
        double t = -height / approach;
        if (approach < 0.0) {
            if (t > enter) {
                enter = t;
                enterPlane = &plane;
            }
        } else if (t < exit) {
            exit = t;
        }
        // Enter only grows and exit only shrinks, so once they have crossed no later plane can
        // bring the ray back into the solid.
        if (enter > exit)
            return false;
    }
    if (exit < 0.0)
        return false;
    // The ray starts inside, so there is no entry face: the hit is at distance 0, faces back along
    // the ray and names triangle 0. A start exactly on an entry plane has enter = 0 and takes the
    // normal path below.
    if (enter < 0.0 || enterPlane == nullptr) {
        hit.distance = 0.0;
        hit.normal = -dir;
        hit.faceIndex = 0;
        hit.u = hit.v = 0.0;
        return true;
    }
    if (enter > maxDistance)
        return false;
    hit.distance = enter;
    hit.normal = Vec3d(enterPlane->normal);
    hit.faceIndex = enterPlane->face == NxConvexPlane::kNoFace ? 0 : enterPlane->face;
    hit.u = hit.v = 0.0;
    return true;
}

double NxConvexMesh::SqrDistanceTo(const Vec3d& p) const
{
    bool inside = true;
    // The triangles form only the surface, so a point deep inside would get a distance above 0
    // from them. The planes settle that case first, and a point on the surface counts as inside.
    for (const NxConvexPlane& plane : m_Planes)
        if (Dot(Vec3d(plane.normal), p) - double(plane.d) > 0.0) {
            inside = false;
            break;
        }
    if (inside)
        return 0.0;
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
