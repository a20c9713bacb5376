// Vertex-stream transforms with which the batch renderer bakes meshes and sprites into one shared
// buffer: interleaved source records of `stride` bytes in, packed output vertices out. Each kernel
// has a scalar form with the same summation order and bit-identical results.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4f.h"

/// Arguments: position source (normal directly behind it), position end (source + count × stride),
/// copy source (first byte of the copied colour/uv run; ignored when nothing is copied), matrix,
/// packed destination, stride, tangent source (group 2 only). Writes per vertex position', then
/// normal' (groups 1, 2), then the copied run, then tangent' (group 2). Count 0 writes nothing.
typedef void (*TransformVerticesStridedFunc)(const void* positionSource, const void* positionEnd,
                                             const void* copySource, const Matrix4x4f* matrix, void* destination,
                                             int stride, const void* tangentSource);

enum {
    kTransformVerticesGroupCount = 3,
    kTransformVerticesCopyCount = 6,
    kTransformVerticesStridedCount = kTransformVerticesGroupCount * kTransformVerticesCopyCount,
};

/// Entry group × 6 + copy index. Groups: 0 position, 1 position and normal, 2 position, normal and
/// tangent. Copy index = (colour ? 1 : 0) + (uv0 ? 2 : 0) + (uv1 ? 2 : 0), copying 0, 4, 8, 12, 16
/// or 20 bytes.
extern const TransformVerticesStridedFunc TransformVerticesStridedTable[kTransformVerticesStridedCount];
extern const TransformVerticesStridedFunc TransformVerticesStridedScalarTable[kTransformVerticesStridedCount];

inline int TransformVerticesStridedIndex(int group, int copyIndex) { return group * kTransformVerticesCopyCount + copyIndex; }
inline int TransformVerticesCopySize(int copyIndex) { return copyIndex * 4; }
/// Bytes of one output vertex of the given entry.
inline int TransformVerticesOutputSize(int group, int copyIndex)
{
    static const int kTransformedSize[kTransformVerticesGroupCount] = {12, 24, 40};
    return kTransformedSize[group] + TransformVerticesCopySize(copyIndex);
}

/// Sprite vertices: 20-byte source records (position, uv) from source to sourceEnd. Outputs:
/// position', colour, uv (24 bytes); with normal: position', normal, colour, uv (36 bytes); with
/// normal and tangent: position', normal, colour, uv, tangent (52 bytes). The normal is the negated
/// column 2 of the matrix and the tangent column 0 minus column 3, the same for every vertex.
void TransformSpriteVertices(const void* source, const void* sourceEnd, const Matrix4x4f* matrix, void* destination,
                             uint32_t color);
void TransformSpriteVerticesWithNormal(const void* source, const void* sourceEnd, const Matrix4x4f* matrix,
                                       void* destination, uint32_t color);
void TransformSpriteVerticesWithNormalTangent(const void* source, const void* sourceEnd, const Matrix4x4f* matrix,
                                              void* destination, uint32_t color);

void TransformSpriteVerticesScalar(const void* source, const void* sourceEnd, const Matrix4x4f* matrix,
                                   void* destination, uint32_t color);
void TransformSpriteVerticesWithNormalScalar(const void* source, const void* sourceEnd, const Matrix4x4f* matrix,
                                             void* destination, uint32_t color);
void TransformSpriteVerticesWithNormalTangentScalar(const void* source, const void* sourceEnd,
                                                    const Matrix4x4f* matrix, void* destination, uint32_t color);
