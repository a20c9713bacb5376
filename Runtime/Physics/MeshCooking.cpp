// Extraction, welding, scaling and cooking of mesh collision data, and the collision cache's cooker.
#include "Runtime/Physics/MeshCooking.h"

#include "Platform/PhysX/MemoryStream.h"
#include "Platform/PhysX/NxConvexMesh.h"
#include "Platform/PhysX/NxCooking.h"
#include "Platform/PhysX/NxMeshDesc.h"
#include "Platform/PhysX/NxPhysicsSDK.h"
#include "Platform/PhysX/NxTriangleMesh.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/TriangleStrips.h"
#include "Runtime/Meshes/VertexWelding.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace {
const char* const kNotReadable =
    "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible";
const char* const kNotTriangles = "Failed to extract collision data: non-triangle mesh.";
const char* const kSubMeshOutOfBounds = "Failed getting triangles. Submesh index is out of bounds.";
const float kConvexEdgeThreshold = 0.001f;

Matrix4x4f Identity()
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    return matrix;
}

/// Appends the sub-mesh's triangles as 16-bit indices; false (logged) for another topology.
bool AppendSubMeshTriangles(const Mesh& mesh, int subMesh, std::vector<uint16_t>& indices)
{
    // The index is checked before GetSubMesh is called with it. A failure here or at the topology
    // test makes the whole extraction fail, not just this sub-mesh.
    if (subMesh < 0 || subMesh >= mesh.GetSubMeshCount())
    {
        ErrorString(kSubMeshOutOfBounds);
        return false;
    }
    const SubMesh& sub = mesh.GetSubMesh(subMesh);
    if (sub.topology != kPrimitiveTriangles && sub.topology != kPrimitiveTriangleStrip)
    {
        ErrorString(kNotTriangles);
        return false;
    }
    // A sub-mesh without an index buffer adds nothing and counts as success, so the others are
    // still collected.
    const uint16_t* source = mesh.GetSubMeshBuffer16(subMesh);
    if (source == nullptr)
        return true;
    // Sub-mesh ranges were checked when the mesh was read; stay inside the buffer all the same.
    const size_t available = (mesh.GetIndexBuffer().size() - sub.firstByte) / sizeof(uint16_t);
    // The smaller of the declared and the present count wins: with an indexCount of 12 but only 20
    // bytes left, available is 10 and 10 indices are read.
    const int count = int(std::min<size_t>(sub.indexCount, available));
    if (sub.topology == kPrimitiveTriangles)
    {
        indices.insert(indices.end(), source, source + count);
        return true;
    }
    const size_t start = indices.size();
    // The converter writes through a raw pointer, so room for three indices per counted triangle
    // is made first, behind those of earlier sub-meshes.
    indices.resize(start + 3 * size_t(CountTrianglesInStrip(source, count)));
    uint16_t* end = StripToTriangleList(source, count, indices.data() + start);
    // Cuts the list back to what the converter really wrote, so that no filler indices reach the
    // welding or the cooking.
    indices.resize(size_t(end - indices.data()));
    return true;
}
}  // namespace

bool ExtractCollisionMeshData(Mesh& mesh, std::vector<Vector3f>& positions, std::vector<uint16_t>& indices,
                              std::vector<uint16_t>& remap)
{
    StrideIterator<Vector3f> vertex = mesh.GetVertexBegin();
    const uint32_t vertexCount = mesh.GetVertexCount();
    // Tested before readability, so a mesh without vertices fails without a log entry even when it
    // is also not readable.
    if (vertexCount == 0 || vertex.IsNull())
        return false;
    if (!mesh.GetIsReadable())
    {
        ErrorStringObject(kNotReadable, &mesh);
        return false;
    }
    positions.resize(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i, ++vertex)
        positions[i] = *vertex;
    // Old contents are dropped because the sub-meshes append. When one of them fails, positions
    // and indices keep partial, unwelded data, so callers must not use them after false.
    indices.clear();
    for (int subMesh = 0; subMesh < mesh.GetSubMeshCount(); ++subMesh)
        if (!AppendSubMeshTriangles(mesh, subMesh, indices))
            return false;
    // Runs once over all sub-meshes, so vertices they have in common are merged too, and the
    // indices are rewritten to the welded positions.
    WeldVertices(positions, nullptr, indices, remap);
    return true;
}

bool CookMeshIntoStream(Mesh& mesh, bool convex, const Matrix4x4f& scale, int typeBits, MemoryStream& stream)
{
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    std::vector<uint16_t> remap;
    if (!ExtractCollisionMeshData(mesh, positions, indices, remap))
        return false;
    // Scaling follows welding, so vertices merge by their original positions. With a scale of 2
    // along x, (1, 0, 0) becomes (2, 0, 0). With zero type bits the matrix is not read at all.
    if (typeBits != 0)
        for (Vector3f& position : positions)
            position = scale.MultiplyVector3(position);
    // The kit takes no mesh of a single triangle: it gets the triangle twice.
    if (indices.size() == 3)
        indices.insert(indices.end(), {indices[0], indices[1], indices[2]});

    if (convex)
    {
        // Only the points are handed over and the kit computes the hull from them, so the triangle
        // list and its winding play no part. The extraction above still rejects a mesh with lines
        // or points.
        NxConvexMeshDesc desc;
        desc.numVertices = uint32_t(positions.size());
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.points = positions.data();
        desc.flags = NX_CF_COMPUTE_CONVEX;
        return NxCookConvexMesh(desc, stream);
    }
    NxTriangleMeshDesc desc;
    desc.numVertices = uint32_t(positions.size());
    // Three indices make a triangle: a quad's 6 give 2, and so does the doubled single triangle.
    desc.numTriangles = uint32_t(indices.size() / 3);
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    // The pointers are taken after the last insert, which may have moved the index storage. They
    // refer to local vectors, so the descriptor is good only until this function returns.
    desc.points = positions.data();
    desc.triangles = indices.data();
    // A mirroring scale such as (-1, 1, 1) turns each triangle's winding around; the flip flag
    // makes up for it, so the front stays on the same side.
    desc.flags = NX_MF_16_BIT_INDICES | ((typeBits & NegativeScaleBit) ? NX_MF_FLIPNORMALS : 0);
    desc.heightFieldVerticalAxis = NX_NOT_HEIGHTFIELD;
    desc.heightFieldVerticalExtent = 0.0f;
    desc.pmap = nullptr;
    desc.convexEdgeThreshold = kConvexEdgeThreshold;
    return NxCookTriangleMesh(desc, stream);
}

void* CreateCollisionMeshFromStream(bool convex, const MemoryStream& stream)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    // The flag must be the one the stream was cooked with, since the two kinds are read by
    // different SDK calls.
    if (convex)
        return sdk->createConvexMesh(stream);
    return sdk->createTriangleMesh(stream);
}

void ReleaseCollisionMesh(bool convex, void* mesh)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr || mesh == nullptr)
        return;
    // The handle carries no type, so the flag alone selects the cast; it must match the kind the
    // mesh was created as.
    if (convex)
        sdk->releaseConvexMesh(*static_cast<NxConvexMesh*>(mesh));
    else
        sdk->releaseTriangleMesh(*static_cast<NxTriangleMesh*>(mesh));
}

void* CookAndCreateCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int typeBits)
{
    // Asked first, so that no time goes into cooking when no kit mesh could be made from the
    // result.
    if (GetPhysicsSDK() == nullptr)
        return nullptr;
    MemoryStream stream;
    if (!CookMeshIntoStream(mesh, convex, scale, typeBits, stream))
        return nullptr;
    return CreateCollisionMeshFromStream(convex, stream);
}

MemoryStream* CookMeshIntoNewStream(Mesh& mesh, bool convex)
{
    MemoryStream* stream = ORVEL_NEW(MemoryStream, kMemPhysics)();
    // The result is not passed on, so a caller cannot tell a failed cooking from the returned
    // pointer. The identity matrix only fills the parameter, as the type bits are zero.
    CookMeshIntoStream(mesh, convex, Identity(), 0, *stream);
    return stream;
}

void* PhysicsMeshCollisionCooker::CookAndCreate(Mesh& mesh, Kind kind)
{
    return CookAndCreateCollisionMesh(mesh, kind == kConvexMesh, Identity(), 0);
}

void* PhysicsMeshCollisionCooker::CookToStream(Mesh& mesh, Kind kind)
{
    MemoryStream* stream = ORVEL_NEW(MemoryStream, kMemPhysics)();
    // Here a failed cooking deletes the stream and gives null, so a non-null result holds cooked
    // data. The caller hands it back through DeleteStream.
    if (CookMeshIntoStream(mesh, kind == kConvexMesh, Identity(), 0, *stream))
        return stream;
    ORVEL_DELETE(stream, kMemPhysics);
    return nullptr;
}

void* PhysicsMeshCollisionCooker::CreateFromStream(Kind kind, void* stream)
{
    // The stream is only read and stays the caller's, to be deleted separately.
    return stream != nullptr ? CreateCollisionMeshFromStream(kind == kConvexMesh, *static_cast<MemoryStream*>(stream))
                             : nullptr;
}

void PhysicsMeshCollisionCooker::DeleteStream(void* stream)
{
    MemoryStream* cooked = static_cast<MemoryStream*>(stream);
    // Uses the same memory label as the allocation in CookToStream; the two must stay in step.
    ORVEL_DELETE(cooked, kMemPhysics);
}

void PhysicsMeshCollisionCooker::Release(Kind kind, void* handle)
{
    ReleaseCollisionMesh(kind == kConvexMesh, handle);
}
