// Cooking and loading of cloth meshes.
#include "Platform/PhysX/NxClothMesh.h"

#include <cmath>

#include "Platform/PhysX/NxClothDesc.h"
#include "Platform/PhysX/NxCookedMeshFormat.h"
#include "Platform/PhysX/NxCooking.h"

// The mesh starts empty, with both arrays drawing on the given allocator; Load fills them
// afterwards.
NxClothMesh::NxClothMesh(NxUserAllocator& allocator)
    : m_Vertices(nxkit::StlAllocator<Vector3f>(allocator)), m_Indices(nxkit::StlAllocator<uint32_t>(allocator))
{
}

bool NxClothMesh::isTearable() const
{
    return (m_Flags & NX_CLOTH_MESH_TEARABLE) != 0;
}

// Writes tag, version, flags, both counts, then the points and the triangles. Load reads the same
// fields in the same order, so a change to the layout has to be made in both. For 4 vertices and 2
// triangles that is 20 bytes of header, 48 of points and 24 of indices, before anything Finish
// adds.
bool NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream)
{
    if (!NxIsCookingInitialised()) {
        NX_REPORT_ERROR(NXE_INVALID_OPERATION, "Cooking was not initialised");
        return false;
    }
    // Load applies the same upper limits, so a mesh that passes here is not turned down there for
    // being too large.
    if (!desc.isValid() || desc.numVertices > nxkit::kMaxCookedVertices ||
        desc.numTriangles > nxkit::kMaxCookedTriangles) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxCookClothMesh: invalid cloth mesh description");
        return false;
    }
    nxkit::CookedWriter writer(stream);
    writer.WriteU32(nxkit::kCookedClothMeshTag);
    writer.WriteU32(nxkit::kCookedClothMeshVersion);
    writer.WriteU32(desc.flags);
    writer.WriteU32(desc.numVertices);
    writer.WriteU32(desc.numTriangles);
    // Points are fetched one by one and written as 12 bytes each, so any wider spacing in the
    // caller's buffer is not carried into the stream.
    for (uint32_t i = 0; i < desc.numVertices; ++i)
        writer.Write(desc.GetPoint(i), 3 * sizeof(float));
    for (uint32_t i = 0; i < desc.numTriangles; ++i) {
        // Indices are stored as 32-bit values even when the description supplies 16-bit ones, so
        // Load needs no case for the index width.
        uint32_t triangle[3];
        desc.GetTriangle(i, triangle);
        writer.Write(triangle, sizeof(triangle));
    }
    writer.Finish();
    return true;
}

NxClothMesh* NxClothMesh::Load(const NxStream& stream, NxUserAllocator& allocator)
{
    nxkit::CookedReader reader(stream);
    if (reader.ReadU32() != nxkit::kCookedClothMeshTag || reader.ReadU32() != nxkit::kCookedClothMeshVersion) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createClothMesh: the stream holds no cooked cloth mesh");
        return nullptr;
    }
    uint32_t flags = reader.ReadU32();
    uint32_t vertexCount = reader.ReadU32();
    uint32_t triangleCount = reader.ReadU32();
    // The counts are checked before they size any array, so a corrupt header cannot cause a huge
    // allocation.
    if (vertexCount == 0 || triangleCount == 0 || vertexCount > nxkit::kMaxCookedVertices ||
        triangleCount > nxkit::kMaxCookedTriangles) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createClothMesh: the cooked mesh has invalid counts");
        return nullptr;
    }
    // The allocator is passed twice: once to allocate the mesh object, once as the constructor's
    // argument for its arrays.
    NxClothMesh* mesh = nxkit::New<NxClothMesh>(allocator, "NxClothMesh", allocator);
    if (mesh == nullptr)
        return nullptr;
    mesh->m_Flags = flags;
    mesh->m_Vertices.resize(vertexCount);
    mesh->m_Indices.resize(size_t(triangleCount) * 3);
    // The raw read relies on Vector3f being exactly three packed floats, as they were written.
    reader.Read(mesh->m_Vertices.data(), mesh->m_Vertices.size() * sizeof(Vector3f));
    reader.Read(mesh->m_Indices.data(), mesh->m_Indices.size() * sizeof(uint32_t));
    // The loops below run only while valid holds, so a failed Finish skips them, and they stop at
    // the first bad value.
    bool valid = reader.Finish();
    // With 4 vertices, index 3 passes and index 4 rejects the whole mesh.
    for (size_t i = 0; valid && i < mesh->m_Indices.size(); ++i)
        valid = mesh->m_Indices[i] < vertexCount;
    for (size_t i = 0; valid && i < mesh->m_Vertices.size(); ++i)
        valid = std::isfinite(mesh->m_Vertices[i].x) && std::isfinite(mesh->m_Vertices[i].y) &&
                std::isfinite(mesh->m_Vertices[i].z);
    if (!valid) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createClothMesh: the cooked mesh is truncated or corrupted");
        // The mesh goes back to the allocator it came from; on success the caller receives the
        // pointer instead.
        nxkit::Delete(allocator, mesh);
        return nullptr;
    }
    return mesh;
}
