// Vertex baking: the vector kernels of the math library where the source layout fits them, a
// generic loop with the same summation order otherwise.
#include "Runtime/Meshes/TransformVertices.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/VertexTransformKernels.h"

namespace {

const float kMinimumAxisLength = 1e-6f;

/// The matrix whose upper 3x3 transforms directions: divided by the length of column 0.
Matrix4x4f DirectionMatrix(const Matrix4x4f& matrix, float& scale)
{
    const float length = Magnitude(matrix.GetAxisX());
    // A column no longer than the threshold keeps scale 1, so a collapsed matrix does not divide
    // by zero. For a uniform scale of 2 the length is 2 and scale becomes 0.5, which takes the
    // scaling back out of the directions.
    scale = length > kMinimumAxisLength ? 1.0f / length : 1.0f;
    Matrix4x4f result = matrix;
    // The first twelve elements hold the three axis columns. The translation behind them stays as
    // it is, since directions do not take it.
    for (int i = 0; i < 12; ++i)
        result[i] *= scale;
    return result;
}

const uint8_t* Bytes(const void* p) { return static_cast<const uint8_t*>(p); }

/// Whether the kernel table serves the sources: one stride, the normal directly behind the
/// position, and the copied colour and uvs one contiguous run.
bool KernelFits(const StrideIterator<Vector3f>& positions, const StrideIterator<Vector3f>& normals,
                const StrideIterator<ColorRGBA32>& colours, const StrideIterator<Vector2f>& uv0,
                const StrideIterator<Vector2f>& uv1, const StrideIterator<Vector4f>& tangents,
                const void*& copySource, int& copyIndex, int& group)
{
    const int stride = positions.GetStride();
    // 0 is position alone, 1 adds the normal and 2 the tangent as well. Together with copyIndex it
    // selects the kernel and the size of an output vertex.
    group = normals.IsNull() ? 0 : (tangents.IsNull() ? 1 : 2);
    if (normals.IsNull() && !tangents.IsNull())
        return false;
    if (!normals.IsNull() &&
        (normals.GetStride() != stride || Bytes(normals.GetPointer()) != Bytes(positions.GetPointer()) + 12))
        return false;
    // The tangent may lie anywhere in the vertex because the kernel receives its pointer
    // separately; only the stride has to agree.
    if (!tangents.IsNull() && tangents.GetStride() != stride)
        return false;
    copySource = nullptr;
    copyIndex = 0;
    const uint8_t* runEnd = nullptr;
    struct Part {
        const void* pointer;
        int stride;
        int bytes;
    } parts[3] = {{colours.GetPointer(), colours.GetStride(), 4},
                  {uv0.GetPointer(), uv0.GetStride(), 8},
                  {uv1.GetPointer(), uv1.GetStride(), 8}};
    for (const Part& part : parts)
    {
        if (part.pointer == nullptr)
            continue;
        // An absent part leaves runEnd alone, so the run may skip it: colour at byte 24 followed
        // by uv1 at byte 28 still fits, while colour at 24 and uv0 at 32 leaves a gap and does
        // not.
        if (part.stride != stride || (runEnd != nullptr && Bytes(part.pointer) != runEnd))
            return false;
        if (copySource == nullptr)
            copySource = part.pointer;
        runEnd = Bytes(part.pointer) + part.bytes;
        // Measures the run in 32-bit words: the colour adds 1 and each uv 2, so colour with both
        // uvs gives 5 and no copied part gives 0.
        copyIndex += part.bytes / 4;
    }
    return true;
}

// The output is packed, so a value is copied bytewise rather than stored through a typed pointer
// that might need alignment.
template <class T>
void CopyOut(uint8_t*& out, const T& value)
{
    std::memcpy(out, &value, sizeof(T));
    out += sizeof(T);
}

}  // namespace

uint8_t* TransformVertices(StrideIterator<Vector3f> positions, StrideIterator<Vector3f> normals,
                           StrideIterator<ColorRGBA32> colours, StrideIterator<Vector2f> uv0,
                           StrideIterator<Vector2f> uv1, StrideIterator<Vector4f> tangents, uint8_t* output,
                           const Matrix4x4f& matrix, uint32_t vertexCount, bool forceGeneric)
{
    float scale = 1.0f;
    const Matrix4x4f directionMatrix = DirectionMatrix(matrix, scale);

    const void* copySource = nullptr;
    int copyIndex = 0;
    int group = 0;
    // The kernels get the caller's matrix and not directionMatrix, so with normals they serve only
    // when the scale is exactly 1. Without normals the scale has no effect on what they write.
    if (!forceGeneric && !positions.IsNull() && (scale == 1.0f || normals.IsNull()) &&
        KernelFits(positions, normals, colours, uv0, uv1, tangents, copySource, copyIndex, group))
    {
        const int stride = positions.GetStride();
        const uint8_t* begin = Bytes(positions.GetPointer());
        TransformVerticesStridedTable[TransformVerticesStridedIndex(group, copyIndex)](
            begin, begin + size_t(vertexCount) * stride, copySource, &matrix, output, stride, tangents.GetPointer());
        return output + size_t(vertexCount) * TransformVerticesOutputSize(group, copyIndex);
    }

    uint8_t* out = output;
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        if (!positions.IsNull())
            CopyOut(out, matrix.MultiplyPoint3(positions[i]));
        if (!normals.IsNull())
            CopyOut(out, directionMatrix.MultiplyVector3(normals[i]));
        if (!colours.IsNull())
            CopyOut(out, colours[i]);
        if (!uv0.IsNull())
            CopyOut(out, uv0[i]);
        if (!uv1.IsNull())
            CopyOut(out, uv1[i]);
        if (!tangents.IsNull())
        {
            // Only xyz is a direction. The w component, by convention the sign of the bitangent,
            // must come through unchanged.
            const Vector4f& t = tangents[i];
            const Vector3f xyz = directionMatrix.MultiplyVector3(Vector3f(t.x, t.y, t.z));
            CopyOut(out, Vector4f(xyz.x, xyz.y, xyz.z, t.w));
        }
    }
    return out;
}

void TransformVerticesStrided(void* destination, const Matrix4x4f& matrix, uint32_t sourceByteLength,
                              const void* source, ColorRGBA32 tint, bool hasNormals, bool hasTangents)
{
    uint32_t color;
    std::memcpy(&color, &tint, sizeof(color));
    const void* end = Bytes(source) + sourceByteLength;
    if (!hasNormals)
        TransformSpriteVertices(source, end, &matrix, destination, color);
    else if (!hasTangents)
        TransformSpriteVerticesWithNormal(source, end, &matrix, destination, color);
    else
        TransformSpriteVerticesWithNormalTangent(source, end, &matrix, destination, color);
}
