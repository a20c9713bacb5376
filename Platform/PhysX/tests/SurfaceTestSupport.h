// Surfaces for the kit's tests and benchmarks: height-field samples from a height function, the
// same triangles cooked as a triangle mesh, so that a test can hold a field and a mesh to one
// account, and triangle and cloth meshes cooked from points and indices.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/PhysX/MemoryStream.h"
#include "Platform/PhysX/NxClothDesc.h"
#include "Platform/PhysX/NxClothMesh.h"
#include "Platform/PhysX/NxCooking.h"
#include "Platform/PhysX/NxHeightField.h"
#include "Platform/PhysX/NxHeightFieldShape.h"
#include "Platform/PhysX/NxPhysicsSDK.h"

inline uint32_t PackSample(int16_t height, uint8_t material0, uint8_t material1, bool tessellated)
{
    return uint32_t(uint16_t(height)) | uint32_t(material0) << NX_HF_SAMPLE_MATERIAL0_SHIFT |
           uint32_t(material1) << NX_HF_SAMPLE_MATERIAL1_SHIFT | (tessellated ? NX_HF_SAMPLE_TESSELATION_BIT : 0u);
}

/// Samples of rows x columns; sample (row, column) at row x columns + column.
struct Samples {
    uint32_t rows, columns;
    std::vector<uint32_t> words;

    template <class Height, class Tessellated>
    Samples(uint32_t inRows, uint32_t inColumns, Height height, Tessellated tessellated)
        : rows(inRows), columns(inColumns)
    {
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < columns; ++c)
                words.push_back(PackSample(height(r, c), 3, 4, tessellated(r, c)));
    }
    NxHeightFieldDesc Desc() const
    {
        NxHeightFieldDesc desc;
        desc.nbRows = rows;
        desc.nbColumns = columns;
        desc.samples = words.data();
        desc.sampleStride = 4;
        return desc;
    }
};

inline bool Checkered(uint32_t r, uint32_t c) { return ((r + c) & 1) != 0; }
inline bool Always(uint32_t, uint32_t) { return true; }

/// The triangles (three indices each) cooked into a triangle mesh of the SDK; null when the
/// cooking or the SDK refused them.
inline NxTriangleMesh* CookTriangles(NxPhysicsSDK& sdk, const std::vector<Vector3f>& points,
                                     const std::vector<uint32_t>& indices)
{
    NxTriangleMeshDesc desc;
    desc.numVertices = uint32_t(points.size());
    desc.numTriangles = uint32_t(indices.size() / 3);
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(uint32_t);
    desc.points = points.data();
    desc.triangles = indices.data();
    MemoryStream stream;
    if (!NxCookTriangleMesh(desc, stream))
        return nullptr;
    return sdk.createTriangleMesh(stream);
}

/// Cooks the cloth mesh of the triangles (16-bit indices) into the stream; whether it could.
inline bool CookClothTriangles(const std::vector<Vector3f>& points, const std::vector<uint16_t>& indices,
                               bool tearable, MemoryStream& stream)
{
    NxClothMeshDesc desc;
    desc.numVertices = uint32_t(points.size());
    desc.numTriangles = uint32_t(indices.size() / 3);
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    desc.points = points.data();
    desc.triangles = indices.data();
    desc.flags = NX_MF_16_BIT_INDICES | (tearable ? NX_CLOTH_MESH_TEARABLE : 0);
    return NxCookClothMesh(desc, stream);
}

/// The field shape's triangles, in its own frame, cooked into a mesh of the SDK; null when the
/// cooking or the SDK refused it.
inline NxTriangleMesh* CookFieldTriangles(NxPhysicsSDK& sdk, const NxHeightFieldShape& field)
{
    std::vector<Vector3f> points;
    std::vector<uint32_t> indices;
    const nxkit::Vec3d everywhere(1e9, 1e9, 1e9);
    field.forEachTriangle(-everywhere, everywhere, [&](const nxkit::Vec3d* corners, uint32_t, uint16_t) {
        for (int k = 0; k < 3; ++k) {
            indices.push_back(uint32_t(points.size()));
            points.push_back(corners[k].ToFloat());
        }
    });
    return CookTriangles(sdk, points, indices);
}
