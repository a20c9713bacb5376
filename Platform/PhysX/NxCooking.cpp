// Cooking of triangle and convex meshes into the kit's cooked format.
#include "Platform/PhysX/NxCooking.h"

#include <atomic>

#include "Platform/PhysX/ConvexHullBuilder.h"
#include "Platform/PhysX/NxCookedMeshFormat.h"
#include "Platform/PhysX/NxKitServices.h"

namespace {

// Checks mesh descriptions, gathers their points and indices into packed arrays and writes them to
// a stream behind a tag, a version and counts, with a checksum at the end. Triangle meshes are
// written as given, while convex ones first become a hull with bounding planes. Both cooks refuse
// to run until NxInitCooking has set the shared flag, and both raise the shared count only after
// the whole mesh is written.
bool gCookingInitialised = false;
// Atomic, so that meshes finished on several threads at once are all counted.
std::atomic<uint32_t> gCookedMeshCount{0};

bool CheckInitialised()
{
    if (!gCookingInitialised)
        NX_REPORT_ERROR(NXE_INVALID_OPERATION, "Cooking was not initialised");
    return gCookingInitialised;
}

// Packs the points without gaps, which lets the cooks write the whole array as one block.
void GatherPoints(const NxSimpleTriangleMesh& set, nxkit::Array<Vector3f>& points)
{
    points.resize(set.numVertices);
    for (uint32_t i = 0; i < set.numVertices; ++i) {
        const float* p = set.GetPoint(i);
        points[i] = Vector3f(p[0], p[1], p[2]);
    }
}

void GatherIndices(const NxSimpleTriangleMesh& set, nxkit::Array<uint32_t>& indices)
{
    indices.resize(size_t(set.numTriangles) * 3);
    for (uint32_t i = 0; i < set.numTriangles; ++i)
        set.GetTriangle(i, &indices[3 * i]);
}

}  // namespace

// Calls do not nest: a second one replaces the callbacks of the first, and a single NxCloseCooking
// ends cooking for all callers.
bool NxInitCooking(NxUserAllocator* allocator, NxUserOutputStream* outputStream)
{
    nxkit::SetCookingCallbacks(allocator, outputStream);
    gCookingInitialised = true;
    return true;
}

void NxCloseCooking()
{
    nxkit::SetCookingCallbacks(nullptr, nullptr);
    gCookingInitialised = false;
}

bool NxIsCookingInitialised()
{
    return gCookingInitialised;
}

bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream)
{
    if (!CheckInitialised())
        return false;
    if (!desc.isValid() || desc.numVertices > nxkit::kMaxCookedVertices ||
        desc.numTriangles > nxkit::kMaxCookedTriangles) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxCookTriangleMesh: invalid triangle mesh description");
        return false;
    }
    nxkit::Array<Vector3f> points;
    nxkit::Array<uint32_t> indices;
    GatherPoints(desc, points);
    GatherIndices(desc, indices);

    nxkit::CookedWriter writer(stream);
    writer.WriteU32(nxkit::kCookedTriangleMeshTag);
    writer.WriteU32(nxkit::kCookedMeshVersion);
    // The flip is only recorded here and the indices keep their order, unlike in convex cooking,
    // where the winding itself is changed.
    writer.WriteU32((desc.flags & NX_MF_FLIPNORMALS) ? 1u : 0u);
    writer.WriteU32(desc.numVertices);
    writer.WriteU32(desc.numTriangles);
    writer.Write(points.data(), points.size() * sizeof(Vector3f));
    writer.Write(indices.data(), indices.size() * sizeof(uint32_t));
    writer.Finish();
    ++gCookedMeshCount;
    return true;
}

bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream)
{
    if (!CheckInitialised())
        return false;
    if (!desc.isValid() || desc.numVertices > nxkit::kMaxCookedVertices ||
        desc.numTriangles > nxkit::kMaxCookedTriangles) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxCookConvexMesh: invalid convex mesh description");
        return false;
    }
    NxSimpleTriangleMesh set = desc.AsTriangleSet();
    nxkit::Array<Vector3f> points;
    GatherPoints(set, points);
    nxkit::ConvexHull hull;
    bool built;
    // With this flag only the points count, and any triangles in the description are ignored.
    if (desc.flags & NX_CF_COMPUTE_CONVEX) {
        built = nxkit::BuildConvexHull(points.data(), uint32_t(points.size()), hull);
    } else {
        nxkit::Array<uint32_t> indices;
        GatherIndices(set, indices);
        // Swapping the last two corners reverses the winding: (4, 7, 9) becomes (4, 9, 7). It has
        // to happen before the hull is built from the triangles.
        if (desc.flags & NX_CF_FLIPNORMALS)
            for (size_t i = 0; i < indices.size(); i += 3)
                std::swap(indices[i + 1], indices[i + 2]);
        built = nxkit::HullFromTriangles(points.data(), uint32_t(points.size()), indices.data(), desc.numTriangles, hull);
    }
    if (!built) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxCookConvexMesh: the points span no area, no hull was made");
        return false;
    }

    // Writing starts only once the hull exists, so a refused description leaves the stream
    // untouched. The counts are the hull's own and may differ from the description's.
    nxkit::CookedWriter writer(stream);
    writer.WriteU32(nxkit::kCookedConvexMeshTag);
    writer.WriteU32(nxkit::kCookedMeshVersion);
    writer.WriteU32(uint32_t(hull.vertices.size()));
    writer.WriteU32(uint32_t(hull.indices.size() / 3));
    writer.WriteU32(uint32_t(hull.planes.size()));
    writer.Write(hull.vertices.data(), hull.vertices.size() * sizeof(Vector3f));
    writer.Write(hull.indices.data(), hull.indices.size() * sizeof(uint32_t));
    // The field order has to match the one NxConvexMesh::Load reads: normal, d, then face. A
    // change to the layout needs both sides changed and a new version number, or older streams
    // would be misread.
    for (const NxConvexPlane& plane : hull.planes) {
        writer.WriteFloat(plane.normal.x);
        writer.WriteFloat(plane.normal.y);
        writer.WriteFloat(plane.normal.z);
        writer.WriteFloat(plane.d);
        writer.WriteU32(plane.face);
    }
    writer.Finish();
    ++gCookedMeshCount;
    return true;
}

uint32_t NxGetCookedMeshCount()
{
    return gCookedMeshCount.load();
}
