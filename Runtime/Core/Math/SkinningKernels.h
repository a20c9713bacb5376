// CPU skinning kernels: each vertex is moved by a weighted blend of palette matrices, its normal and
// tangent turned with it (no translation, no renormalisation). Called by the skinning job on worker
// threads; concurrent calls need disjoint destinations. Each kernel has a scalar form with the
// same summation order and bit-identical results.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Runtime/Core/Math/Matrix4x4f.h"

/// The per-vertex record a mesh stores (and serializes): four weights, then four bone indices.
/// Weights are used as stored, neither normalised nor checked; indices must be below the
/// palette's length.
struct BoneInfluence {
    float weight[4] = {};
    int32_t boneIndex[4] = {};

    static const char* GetTypeString() { return "BoneInfluence"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(weight[0], "weight[0]");
        transfer.Transfer(weight[1], "weight[1]");
        transfer.Transfer(weight[2], "weight[2]");
        transfer.Transfer(weight[3], "weight[3]");
        transfer.Transfer(boneIndex[0], "boneIndex[0]");
        transfer.Transfer(boneIndex[1], "boneIndex[1]");
        transfer.Transfer(boneIndex[2], "boneIndex[2]");
        transfer.Transfer(boneIndex[3], "boneIndex[3]");
    }
};

struct BoneInfluence2 {
    float weight[2] = {};
    int32_t boneIndex[2] = {};
};

static_assert(sizeof(BoneInfluence) == 32 && std::is_standard_layout<BoneInfluence>::value, "stored record");
static_assert(sizeof(BoneInfluence2) == 16 && std::is_standard_layout<BoneInfluence2>::value, "packed record");

/// Arguments: palette, source (first vertex), source end (source + count × record size),
/// influences (one record per vertex), destination (same layout as the source). Layouts: Pos is
/// 3 floats, PosNormal 6, PosNormalTangent 10 (the tangent's w copied unchanged).
void SkinVertices1BonePos(const Matrix4x4f* palette, const float* source, const float* sourceEnd,
                          const int32_t* boneIndices, float* destination);
void SkinVertices1BonePosNormal(const Matrix4x4f* palette, const float* source, const float* sourceEnd,
                                const int32_t* boneIndices, float* destination);
void SkinVertices1BonePosNormalTangent(const Matrix4x4f* palette, const float* source, const float* sourceEnd,
                                       const int32_t* boneIndices, float* destination);
void SkinVertices2BonesPos(const Matrix4x4f* palette, const float* source, const float* sourceEnd,
                           const BoneInfluence2* influences, float* destination);
void SkinVertices2BonesPosNormal(const Matrix4x4f* palette, const float* source, const float* sourceEnd,
                                 const BoneInfluence2* influences, float* destination);
void SkinVertices2BonesPosNormalTangent(const Matrix4x4f* palette, const float* source, const float* sourceEnd,
                                        const BoneInfluence2* influences, float* destination);
void SkinVertices4BonesPos(const Matrix4x4f* palette, const float* source, const float* sourceEnd,
                           const BoneInfluence* influences, float* destination);
void SkinVertices4BonesPosNormal(const Matrix4x4f* palette, const float* source, const float* sourceEnd,
                                 const BoneInfluence* influences, float* destination);
void SkinVertices4BonesPosNormalTangent(const Matrix4x4f* palette, const float* source, const float* sourceEnd,
                                        const BoneInfluence* influences, float* destination);

void SkinVertices1BonePosScalar(const Matrix4x4f* palette, const float* source, const float* sourceEnd,
                                const int32_t* boneIndices, float* destination);
void SkinVertices1BonePosNormalScalar(const Matrix4x4f* palette, const float* source, const float* sourceEnd,
                                      const int32_t* boneIndices, float* destination);
void SkinVertices1BonePosNormalTangentScalar(const Matrix4x4f* palette, const float* source,
                                             const float* sourceEnd, const int32_t* boneIndices, float* destination);
void SkinVertices2BonesPosScalar(const Matrix4x4f* palette, const float* source, const float* sourceEnd,
                                 const BoneInfluence2* influences, float* destination);
void SkinVertices2BonesPosNormalScalar(const Matrix4x4f* palette, const float* source, const float* sourceEnd,
                                       const BoneInfluence2* influences, float* destination);
void SkinVertices2BonesPosNormalTangentScalar(const Matrix4x4f* palette, const float* source,
                                              const float* sourceEnd, const BoneInfluence2* influences,
                                              float* destination);
void SkinVertices4BonesPosScalar(const Matrix4x4f* palette, const float* source, const float* sourceEnd,
                                 const BoneInfluence* influences, float* destination);
void SkinVertices4BonesPosNormalScalar(const Matrix4x4f* palette, const float* source, const float* sourceEnd,
                                       const BoneInfluence* influences, float* destination);
void SkinVertices4BonesPosNormalTangentScalar(const Matrix4x4f* palette, const float* source,
                                              const float* sourceEnd, const BoneInfluence* influences,
                                              float* destination);
