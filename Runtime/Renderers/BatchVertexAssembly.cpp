/*
 * Turns mesh ranges and sprites into batch vertices by wiring source channels to the transform
 * routines and moving sprite indices to their place in the batch. For a mesh, a strided iterator
 * is built per channel and all six go to TransformVertices together with a flag telling whether
 * some channel lies outside stream 0. Both writers return the end of what they wrote, so a caller
 * can append the next piece there. InstallBatchVertexWriters must run before the device can use
 * them.
 */
#include "Runtime/Renderers/BatchVertexAssembly.h"

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Meshes/TransformVertices.h"

namespace {

// Gives an empty iterator when the channel is not asked for, not valid in the mesh, or the mesh
// has no buffer. The flag otherStream is set but not cleared here, so one variable gathers the
// answer over all six calls.
template <class T>
StrideIterator<T> ChannelSource(const VertexBufferData& vertices, int channel, uint32_t channels, int firstVertex,
                                bool& otherStream)
{
    const ChannelInfo& info = vertices.channels[channel];
    if ((channels & (1u << channel)) == 0 || !info.IsValid() || vertices.buffer == nullptr)
        return StrideIterator<T>(nullptr, 0);
    const StreamInfo& stream = vertices.streams[info.stream];
    if (info.stream != 0)
        otherStream = true;
    // With stream offset 0, channel offset 12, stride 32 and firstVertex 10 the source starts at
    // byte 332.
    const uint8_t* base = vertices.buffer + stream.offset + info.offset + size_t(firstVertex) * stream.stride;
    return StrideIterator<T>(const_cast<uint8_t*>(base), stream.stride);
}

}  // namespace

uint8_t* TransformBatchVertices(uint8_t* destination, const Matrix4x4f& matrix, const VertexBufferData& vertices,
                                int firstVertex, int vertexCount, uint32_t channels)
{
    bool otherStream = false;
    StrideIterator<Vector3f> positions =
        ChannelSource<Vector3f>(vertices, kShaderChannelVertex, channels, firstVertex, otherStream);
    StrideIterator<Vector3f> normals =
        ChannelSource<Vector3f>(vertices, kShaderChannelNormal, channels, firstVertex, otherStream);
    StrideIterator<ColorRGBA32> colours =
        ChannelSource<ColorRGBA32>(vertices, kShaderChannelColor, channels, firstVertex, otherStream);
    StrideIterator<Vector2f> uv0 =
        ChannelSource<Vector2f>(vertices, kShaderChannelTexCoord0, channels, firstVertex, otherStream);
    StrideIterator<Vector2f> uv1 =
        ChannelSource<Vector2f>(vertices, kShaderChannelTexCoord1, channels, firstVertex, otherStream);
    StrideIterator<Vector4f> tangents =
        ChannelSource<Vector4f>(vertices, kShaderChannelTangent, channels, firstVertex, otherStream);
    return TransformVertices(positions, normals, colours, uv0, uv1, tangents, destination, matrix,
                             uint32_t(vertexCount), otherStream);
}

uint8_t* TransformSpriteBatchVertices(uint8_t* destination, uint16_t* indexDestination, uint32_t channels,
                                      const Matrix4x4f& matrix, const void* vertices, int vertexCount,
                                      const uint16_t* indices, int indexCount, ColorRGBA32 color, int vertexBase)
{
    TransformVerticesStrided(destination, matrix, uint32_t(vertexCount) * kSpriteVertexSize, vertices, color,
                             (channels & kShaderChannelNormalMask) != 0, (channels & kShaderChannelTangentMask) != 0);
    // At base 0 the indices already fit. Otherwise each is shifted: index 2 at base 100 becomes
    // 102. The sum must stay within 65535 to fit 16 bits.
    if (vertexBase == 0)
        std::memcpy(indexDestination, indices, size_t(indexCount) * sizeof(uint16_t));
    else
        for (int i = 0; i < indexCount; ++i)
            indexDestination[i] = uint16_t(indices[i] + vertexBase);
    return destination + size_t(vertexCount) * size_t(GetDefaultVertexStride(channels));
}

void InstallBatchVertexWriters()
{
    BatchVertexWriters writers;
    writers.transformMesh = TransformBatchVertices;
    writers.transformSprite = TransformSpriteBatchVertices;
    SetBatchVertexWriters(writers);
}
