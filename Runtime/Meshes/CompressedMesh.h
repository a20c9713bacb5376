// The compressed serialized form of a mesh: every vertex attribute, the skin and the index buffer
// as bit-packed streams, with the bit sizes chosen by the mesh's compression level.
#pragma once

#include "Runtime/Meshes/PackedBitVector.h"

class Mesh;

/// Base bit sizes of positions, uvs (before the range adjustment) and normals/tangents per level.
struct MeshCompressionBits {
    int positions;
    int uvs;
    int directions;
};
MeshCompressionBits GetMeshCompressionBits(int level);

/// Bone weights are stored quantised to 0..kSkinWeightSteps; the stored weights of a vertex sum to it.
enum { kSkinWeightSteps = 31 };
/// Limits of what a decompressed mesh may hold: 16-bit indices reach no further vertex.
enum : uint32_t { kMaxDecompressedVertexCount = 65536, kMaxDecompressedIndexCount = 1u << 24 };

class CompressedMesh {
public:
    void Compress(const Mesh& mesh, int level);
    /// Rebuilds the mesh's vertices, indices, bone weights and bind poses. False, leaving the
    /// mesh's geometry untouched, when any stream is damaged or the streams disagree on counts.
    bool Decompress(Mesh& mesh) const;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Vertices, "m_Vertices");
        transfer.Transfer(m_UV, "m_UV");
        transfer.Transfer(m_BindPoses, "m_BindPoses");
        transfer.Transfer(m_Normals, "m_Normals");
        transfer.Transfer(m_Tangents, "m_Tangents");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_NormalSigns, "m_NormalSigns");
        transfer.Transfer(m_TangentSigns, "m_TangentSigns");
        transfer.Transfer(m_BoneIndices, "m_BoneIndices");
        transfer.Transfer(m_Triangles, "m_Triangles");
        transfer.Transfer(m_Colors, "m_Colors");
    }

    PackedFloatVector m_Vertices;
    PackedFloatVector m_UV;
    PackedFloatVector m_BindPoses;
    PackedFloatVector m_Normals;
    PackedFloatVector m_Tangents;
    PackedIntVector m_Weights;
    PackedIntVector m_NormalSigns;
    PackedIntVector m_TangentSigns;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    PackedIntVector m_Colors;
};
