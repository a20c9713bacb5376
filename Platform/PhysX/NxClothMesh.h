// A cooked cloth mesh: the rest positions and triangles cloths are made from, shared by the
// cloths that use it. Cooking writes it into a stream in the kit's checksummed, version-tagged
// format; the SDK creates it from such a stream.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxKitServices.h"
#include "Runtime/Core/Math/Vector3f.h"

class NxStream;
struct NxClothMeshDesc;

namespace nxkit {
/// "OCLO" in stream order.
const uint32_t kCookedClothMeshTag = 0x4F4C434F;
const uint32_t kCookedClothMeshVersion = 1;
}  // namespace nxkit

class NxClothMesh {
public:
    uint32_t getNbVertices() const { return uint32_t(m_Vertices.size()); }
    const Vector3f* getVertices() const { return m_Vertices.data(); }
    uint32_t getNbTriangles() const { return uint32_t(m_Indices.size() / 3); }
    /// Three 32-bit vertex indices per triangle.
    const uint32_t* getTriangles() const { return m_Indices.data(); }
    /// The NxClothMeshFlags and NxMeshFlags it was cooked with.
    uint32_t getFlags() const { return m_Flags; }
    bool isTearable() const;
    /// Cloths made from the mesh; the SDK releases it only at 0.
    uint32_t getReferenceCount() const { return m_ReferenceCount; }

    /// Reads a cooked cloth mesh; null (with an error report) when the stream is not an intact one.
    static NxClothMesh* Load(const NxStream& stream, NxUserAllocator& allocator);

    void AddReference() { ++m_ReferenceCount; }
    void RemoveReference() { --m_ReferenceCount; }

    explicit NxClothMesh(NxUserAllocator& allocator);

private:
    nxkit::Array<Vector3f> m_Vertices;
    nxkit::Array<uint32_t> m_Indices;
    uint32_t m_Flags = 0;
    uint32_t m_ReferenceCount = 0;
};

/// Writes a cooked cloth mesh into the stream; false (with an error report) when cooking was not
/// initialised or the description is invalid.
bool NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream);
