#include "Runtime/Renderers/MeshSkinning.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/SkinningKernels.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Meshes/Mesh.h"

namespace {

const uint32_t kSkinnedChannels = kShaderChannelVertexMask | kShaderChannelNormalMask | kShaderChannelTangentMask;
const uint32_t kPositionsOnly = kShaderChannelVertexMask;
const uint32_t kPositionsNormals = kShaderChannelVertexMask | kShaderChannelNormalMask;
const int kPositionFloats = 3;
const int kPositionNormalFloats = 6;
const int kPositionNormalTangentFloats = 10;

typedef void (*Kernel1)(const Matrix4x4f*, const float*, const float*, const int32_t*, float*);
typedef void (*Kernel2)(const Matrix4x4f*, const float*, const float*, const BoneInfluence2*, float*);
typedef void (*Kernel4)(const Matrix4x4f*, const float*, const float*, const BoneInfluence*, float*);

bool FullPrecision(const VertexData& data, int channel)
{
    return !data.HasChannel(channel) || data.GetChannel(channel).format == kChannelFormatFloat;
}

// The packed kernels: stream 0 holds positions, optionally normals, optionally tangents after
// them and nothing else. Tangents without normals go the per-vertex way.
bool SkinPacked(Mesh& source, const Matrix4x4f* palette, int bonesPerVertex, Mesh& destination)
{
    const VertexData& in = source.GetVertexData();
    const StreamInfo& stream = in.GetStream(0);
    int floats = 0;
    int variant = 0;
    if (stream.channelMask == kPositionsOnly) {
        floats = kPositionFloats;
        variant = 0;
    } else if (stream.channelMask == kPositionsNormals) {
        floats = kPositionNormalFloats;
        variant = 1;
    } else if (stream.channelMask == kSkinnedChannels) {
        floats = kPositionNormalTangentFloats;
        variant = 2;
    } else {
        return false;
    }
    if (stream.stride != floats * sizeof(float))
        return false;
    const uint32_t count = in.GetVertexCount();
    const float* begin = reinterpret_cast<const float*>(in.GetDataPtr() + stream.offset);
    const float* end = begin + size_t(count) * size_t(floats);
    float* out = reinterpret_cast<float*>(destination.GetVertexData().GetDataPtr() +
                                          destination.GetVertexData().GetStream(0).offset);
    const void* influences = source.GetSkinInfluences(bonesPerVertex);
    if (influences == nullptr)
        return false;
    if (bonesPerVertex == 1) {
        static const Kernel1 kernels[] = {SkinVertices1BonePos, SkinVertices1BonePosNormal,
                                          SkinVertices1BonePosNormalTangent};
        kernels[variant](palette, begin, end, static_cast<const int32_t*>(influences), out);
    } else if (bonesPerVertex == 2) {
        static const Kernel2 kernels[] = {SkinVertices2BonesPos, SkinVertices2BonesPosNormal,
                                          SkinVertices2BonesPosNormalTangent};
        kernels[variant](palette, begin, end, static_cast<const BoneInfluence2*>(influences), out);
    } else {
        static const Kernel4 kernels[] = {SkinVertices4BonesPos, SkinVertices4BonesPosNormal,
                                          SkinVertices4BonesPosNormalTangent};
        kernels[variant](palette, begin, end, static_cast<const BoneInfluence*>(influences), out);
    }
    return true;
}

// The blended matrix of one vertex's influences.
Matrix4x4f Blend(const Matrix4x4f* palette, const BoneInfluence& influence, int bonesPerVertex)
{
    Matrix4x4f m;
    for (int e = 0; e < 16; ++e)
        m[e] = 0.0f;
    float weights[4] = {influence.weight[0], influence.weight[1], influence.weight[2], influence.weight[3]};
    int used = 4;
    if (bonesPerVertex == 1) {
        weights[0] = 1.0f;
        used = 1;
    } else if (bonesPerVertex == 2) {
        const float sum = weights[0] + weights[1];
        weights[0] = sum > 0.0f ? weights[0] / sum : 1.0f;
        weights[1] = sum > 0.0f ? weights[1] / sum : 0.0f;
        used = 2;
    }
    for (int k = 0; k < used; ++k) {
        const Matrix4x4f& bone = palette[influence.boneIndex[k]];
        for (int e = 0; e < 16; ++e)
            m[e] += weights[k] * bone[e];
    }
    return m;
}

void SkinEachVertex(const Mesh& source, const Matrix4x4f* palette, int bonesPerVertex, Mesh& destination)
{
    const uint32_t count = source.GetVertexCount();
    const dynamic_array<BoneInfluence>& skin = source.GetSkin();
    StrideIterator<Vector3f> inPositions = source.GetVertexBegin();
    StrideIterator<Vector3f> outPositions = destination.GetVertexBegin();
    StrideIterator<Vector3f> inNormals = source.GetNormalBegin();
    StrideIterator<Vector3f> outNormals = destination.GetNormalBegin();
    StrideIterator<Vector4f> inTangents = source.GetTangentBegin();
    StrideIterator<Vector4f> outTangents = destination.GetTangentBegin();
    for (uint32_t i = 0; i < count && i < skin.size(); ++i) {
        const Matrix4x4f m = Blend(palette, skin[i], bonesPerVertex);
        if (!inPositions.IsNull())
            outPositions[i] = m.MultiplyPoint3(inPositions[i]);
        if (!inNormals.IsNull())
            outNormals[i] = m.MultiplyVector3(inNormals[i]);
        if (!inTangents.IsNull()) {
            const Vector4f& t = inTangents[i];
            const Vector3f turned = m.MultiplyVector3(Vector3f(t.x, t.y, t.z));
            outTangents[i] = Vector4f(turned.x, turned.y, turned.z, t.w);
        }
    }
}

// One frame's offsets at the factor (clamped to 1).
void ApplyBlendShapeFrame(const BlendShapeData& shapes, const MeshBlendShape& frame, float factor, Mesh& destination)
{
    if (factor <= kBlendShapeWeightEpsilon)
        return;
    factor = std::min(factor, 1.0f);
    if (size_t(frame.firstVertex) + frame.vertexCount > shapes.vertices.size())
        return;
    const uint32_t count = destination.GetVertexCount();
    StrideIterator<Vector3f> positions = destination.GetVertexBegin();
    StrideIterator<Vector3f> normals = destination.GetNormalBegin();
    StrideIterator<Vector4f> tangents = destination.GetTangentBegin();
    for (uint32_t r = 0; r < frame.vertexCount; ++r) {
        const BlendShapeVertex& record = shapes.vertices[frame.firstVertex + r];
        if (record.index >= count)
            continue;
        if (!positions.IsNull())
            positions[record.index] = positions[record.index] + record.vertex * factor;
        if (!normals.IsNull() && frame.hasNormals)
            normals[record.index] = normals[record.index] + record.normal * factor;
        if (!normals.IsNull() && !tangents.IsNull() && frame.hasNormals && frame.hasTangents) {
            Vector4f& t = tangents[record.index];
            t = Vector4f(t.x + record.tangent.x * factor, t.y + record.tangent.y * factor,
                         t.z + record.tangent.z * factor, t.w);
        }
    }
}

}  // namespace

int CountActiveBlendShapes(const float* weights, int weightCount, int channelCount)
{
    const int n = std::min(weightCount, channelCount);
    for (int i = n - 1; i >= 0; --i)
        if (weights[i] > kBlendShapeWeightEpsilon)
            return i + 1;
    return 0;
}

void AddBlendShapeDeltas(const BlendShapeData& shapes, const float* weights, int count, Mesh& destination)
{
    for (int i = 0; i < count && size_t(i) < shapes.channels.size(); ++i) {
        const float w = weights[i];
        if (w <= kBlendShapeWeightEpsilon)
            continue;
        const MeshBlendShapeChannel& channel = shapes.channels[size_t(i)];
        const int first = channel.frameIndex, n = channel.frameCount;
        if (first < 0 || n <= 0 || size_t(first) + size_t(n) > shapes.shapes.size() ||
            size_t(first) + size_t(n) > shapes.fullWeights.size())
            continue;
        const float* full = &shapes.fullWeights[size_t(first)];
        const MeshBlendShape* frames = &shapes.shapes[size_t(first)];
        if (w < full[0] || n == 1) {
            ApplyBlendShapeFrame(shapes, frames[0], w / full[0], destination);
            continue;
        }
        int k = 1;
        while (k < n - 1 && full[k] < w)
            ++k;
        const float span = full[k] - full[k - 1];
        const float t = span > 0.0f ? (w - full[k - 1]) / span : 1.0f;
        ApplyBlendShapeFrame(shapes, frames[k - 1], 1.0f - t, destination);
        ApplyBlendShapeFrame(shapes, frames[k], t, destination);
    }
    destination.SetChannelsDirty(destination.GetAvailableChannels() & kSkinnedChannels, false);
}

bool SkinMeshVertices(Mesh& source, const Matrix4x4f* palette, int bonesPerVertex, Mesh& destination)
{
    if (bonesPerVertex != 1 && bonesPerVertex != 2)
        bonesPerVertex = 4;
    const VertexData& in = source.GetVertexData();
    const VertexData& out = destination.GetVertexData();
    if (in.GetVertexCount() != out.GetVertexCount() || in.GetChannelMask() != out.GetChannelMask() ||
        source.GetSkin().size() != in.GetVertexCount())
        return false;
    for (int channel : {kShaderChannelVertex, kShaderChannelNormal, kShaderChannelTangent})
        if (!FullPrecision(in, channel) || !FullPrecision(out, channel) ||
            in.HasChannel(channel) != out.HasChannel(channel))
            return false;
    const uint32_t streamMask = in.GetStream(0).channelMask;
    if ((streamMask & ~kSkinnedChannels) != 0)
        ErrorString(FormatString("Skinned mesh stream should contain only positions, normals and tangents. channelMask "
                                 "was %x",
                                 streamMask)
                        .c_str());
    const bool sameStream = std::memcmp(&in.GetStream(0), &out.GetStream(0), sizeof(StreamInfo)) == 0;
    if (!sameStream || !SkinPacked(source, palette, bonesPerVertex, destination))
        SkinEachVertex(source, palette, bonesPerVertex, destination);
    destination.SetChannelsDirty(in.GetChannelMask() & kSkinnedChannels, false);
    return true;
}
