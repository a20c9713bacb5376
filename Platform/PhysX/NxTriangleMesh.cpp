// Loading and ray and distance queries of cooked triangle meshes.
#include "Platform/PhysX/NxTriangleMesh.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/NxCookedMeshFormat.h"

using nxkit::LocalHit;
using nxkit::Vec3d;

// Every array and the tree draw on the caller's allocator. The mesh starts empty; Load fills it,
// and BuildTree and FindNeighbours later fetch the same allocator back out of m_Vertices for their
// scratch arrays.
NxTriangleMesh::NxTriangleMesh(NxUserAllocator& allocator)
    : m_Vertices(nxkit::StlAllocator<Vector3f>(allocator)),
      m_Indices(nxkit::StlAllocator<uint32_t>(allocator)),
      m_Tree(allocator),
      m_Neighbours(nxkit::StlAllocator<int32_t>(allocator))
{
}

// Needs the vertices and checked indices in place, as corners are looked up unchecked. Box t
// belongs to triangle t, so the numbers the tree hands to a visitor are triangle indices.
void NxTriangleMesh::BuildTree()
{
    const uint32_t count = getNbTriangles();
    nxkit::Array<MinMaxAABB> boxes(count, MinMaxAABB(), nxkit::StlAllocator<MinMaxAABB>(*m_Vertices.get_allocator().allocator));
    for (uint32_t t = 0; t < count; ++t) {
        // The box starts as the first corner alone, so nothing but the triangle's own points can
        // widen it.
        MinMaxAABB box(m_Vertices[m_Indices[3 * t]], m_Vertices[m_Indices[3 * t]]);
        box.Encapsulate(m_Vertices[m_Indices[3 * t + 1]]);
        box.Encapsulate(m_Vertices[m_Indices[3 * t + 2]]);
        boxes[t] = box;
    }
    m_Tree.Build(boxes.data(), count);
}

// Merges coincident vertices, lists each triangle's edges by their merged ends, sorts them so that
// equal edges lie side by side, and links the edges that occur exactly twice.
void NxTriangleMesh::FindNeighbours()
{
    NxUserAllocator& allocator = *m_Vertices.get_allocator().allocator;
    // Vertices at the same point are one corner, whatever their indices.
    const uint32_t vertexCount = getNbVertices();
    nxkit::Array<uint32_t> order(vertexCount, 0u, nxkit::StlAllocator<uint32_t>(allocator));
    for (uint32_t i = 0; i < vertexCount; ++i)
        order[i] = i;
    // Points compare by x, then y, then z, which puts coincident vertices next to each other; the
    // index breaks ties, so the lowest comes first. The coordinates must be finite: a NaN would
    // break the strict ordering std::sort relies on.
    auto less = [this](uint32_t a, uint32_t b) {
        const Vector3f& p = m_Vertices[a];
        const Vector3f& q = m_Vertices[b];
        return p.x != q.x ? p.x < q.x : (p.y != q.y ? p.y < q.y : (p.z != q.z ? p.z < q.z : a < b));
    };
    std::sort(order.begin(), order.end(), less);
    nxkit::Array<uint32_t> corner(vertexCount, 0u, nxkit::StlAllocator<uint32_t>(allocator));
    // A vertex at its predecessor's point inherits that one's corner, so a whole run gets its
    // lowest index. With vertices 2, 5 and 7 at one point, corner[2], corner[5] and corner[7] all
    // become 2.
    for (uint32_t i = 0; i < vertexCount; ++i)
        corner[order[i]] = i > 0 && m_Vertices[order[i]] == m_Vertices[order[i - 1]] ? corner[order[i - 1]] : order[i];

    struct Edge {
        uint32_t low, high, triangle, edge;
    };
    const uint32_t triangleCount = getNbTriangles();
    nxkit::Array<Edge> edges{nxkit::StlAllocator<Edge>(allocator)};
    edges.reserve(size_t(triangleCount) * 3);
    for (uint32_t t = 0; t < triangleCount; ++t)
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t a = corner[m_Indices[3 * t + k]], b = corner[m_Indices[3 * t + (k + 1) % 3]];
            // An edge whose ends are one point is left out and keeps the neighbour -1. Storing the
            // lower corner first makes the edge the same whichever way a triangle runs along it.
            if (a != b)
                edges.push_back(Edge{std::min(a, b), std::max(a, b), t, k});
        }
    std::sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) {
        return x.low != y.low ? x.low < y.low : (x.high != y.high ? x.high < y.high : x.triangle < y.triangle);
    });
    m_Neighbours.assign(size_t(triangleCount) * 3, -1);
    for (size_t i = 0; i < edges.size();) {
        size_t j = i;
        while (j < edges.size() && edges[j].low == edges[i].low && edges[j].high == edges[i].high)
            ++j;
        // Triangles (0, 1, 2) and (2, 1, 3) share the edge 1-2, as edge 1 of the first and edge 0
        // of the second, so entry 1 becomes 1 and entry 3 becomes 0. Runs of one, or of three and
        // more, stay at -1.
        if (j - i == 2) {
            m_Neighbours[3 * edges[i].triangle + edges[i].edge] = int32_t(edges[i + 1].triangle);
            m_Neighbours[3 * edges[i + 1].triangle + edges[i + 1].edge] = int32_t(edges[i].triangle);
        }
        i = j;
    }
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
    // The counts are checked before they size any array, so a damaged header cannot ask for a huge
    // allocation.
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
    // The bytes go straight into the arrays, so the memory layout of Vector3f and of the indices
    // is part of the cooked format.
    reader.Read(mesh->m_Vertices.data(), mesh->m_Vertices.size() * sizeof(Vector3f));
    reader.Read(mesh->m_Indices.data(), mesh->m_Indices.size() * sizeof(uint32_t));
    bool valid = reader.Finish();
    // Later lookups index m_Vertices without a check, so one index out of range rejects the mesh.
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
    // Both passes rely on the checks above and must stay after them; neither needs the other's
    // result.
    mesh->BuildTree();
    mesh->FindNeighbours();
    return mesh;
}

// Leaves hit untouched when it returns false. A hit at exactly maxDistance counts.
bool NxTriangleMesh::Raycast(const Vec3d& origin, const Vec3d& dir, double maxDistance, bool doubleSided,
                             LocalHit& hit) const
{
    LocalHit boundsHit;
    Vec3d centre(m_Bounds.GetCenter()), extent(m_Bounds.GetExtent());
    if (!nxkit::RaycastBox(origin - centre, dir, extent, maxDistance, boundsHit))
        return false;
    bool found = false;
    double best = maxDistance;
    // Only the triangles whose bounds the ray meets before the nearest hit so far are tested; of
    // two at one distance the lower index is kept, as a walk of them in order keeps it.
    m_Tree.QueryRay(origin, dir, best, [&](uint32_t i) {
        Vec3d a(m_Vertices[m_Indices[3 * i]]), b(m_Vertices[m_Indices[3 * i + 1]]), c(m_Vertices[m_Indices[3 * i + 2]]);
        LocalHit candidate;
        // Flipped: test the reversed triangle, whose front is the other side, and map u, v back.
        bool hitTriangle = m_FlippedNormals
                               ? nxkit::RaycastTriangle(origin, dir, a, c, b, doubleSided, best, candidate)
                               : nxkit::RaycastTriangle(origin, dir, a, b, c, doubleSided, best, candidate);
        // On equal distances the lower index wins: after triangle 7 at 2.0, triangle 3 at 2.0
        // replaces it and triangle 9 does not. found is asked first because hit.faceIndex means
        // nothing before the first hit. Answering true keeps the walk going.
        if (!hitTriangle || (found && (candidate.distance > best || (candidate.distance == best && i > hit.faceIndex))))
            return true;
        // u weighs the second corner passed and v the third, which were c and b here. A reversed
        // result of u 0.2, v 0.5 therefore becomes u 0.5 for b and v 0.2 for c.
        if (m_FlippedNormals) {
            double u = candidate.u;
            candidate.u = candidate.v;
            candidate.v = u;
        }
        // RaycastTriangle does not set the face index, so it is filled in here.
        candidate.faceIndex = i;
        hit = candidate;
        best = candidate.distance;
        found = true;
        return true;
    });
    return found;
}

// Walks all triangles without using the tree, so the cost grows with the mesh. The distance has no
// sign for front or back, and is infinite for a mesh without triangles.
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
