// The body of a skin job: the active blend shapes added, then the bones blended through the
// packed vector kernels or, for other layouts, vertex by vertex.
#include "Runtime/Renderers/MeshSkinning.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Math/SkinningKernels.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/SkinJobInfo.h"
#include "Runtime/Meshes/BlendShapeData.h"

namespace {

// Record sizes in bytes: a position is 3 floats, a normal 3 more, and a tangent 4 with its w,
// which gives 12, 24 and 40. The first two double as the offsets at which packed normals and
// tangents start.
const int kPositionBytes = 12;
const int kPositionNormalBytes = 24;
const int kPositionNormalTangentBytes = 40;
const int kTempAlignment = 16;
/// The fast kernels start on memory fetched ahead: this much of the palette and of the vertices
/// after the first, in cache-line steps of this size.
const size_t kPrefetchPaletteBytes = 4096;
// In steps of 32 bytes this is 16 fetches for the vertices, and the palette's 4096 bytes are 128
// fetches, or 64 matrices of 16 floats.
const size_t kPrefetchVertexBytes = 512;
const size_t kPrefetchStep = 32;

void PrefetchRange(const void* start, size_t bytes)
{
    const uint8_t* p = static_cast<const uint8_t*>(start);
    for (size_t offset = 0; offset < bytes; offset += kPrefetchStep)
        __builtin_prefetch(p + offset);
}

typedef void (*Kernel1)(const Matrix4x4f*, const float*, const float*, const int32_t*, float*);
typedef void (*Kernel2)(const Matrix4x4f*, const float*, const float*, const BoneInfluence2*, float*);
typedef void (*Kernel4)(const Matrix4x4f*, const float*, const float*, const BoneInfluence*, float*);

// The packed kernels read and write records of exactly positions (12 bytes), positions and
// normals (24) or positions, normals and tangents (40). Any other layout, tangents without
// normals included, goes the per-vertex way, which honours the stride and offsets.
int PackedVariant(const SkinJobInfo& info)
{
    // The packed kernels are given no stride or offset, so one variant must describe input and
    // output alike.
    if (info.inStride != info.outStride)
        return -1;
    if (!info.skinNormals && !info.skinTangents && info.inStride == kPositionBytes)
        return 0;
    // The stride alone does not prove the layout: 24 bytes could also hold another channel between
    // position and normal, so the offset is checked too.
    if (info.skinNormals && !info.skinTangents && info.inStride == kPositionNormalBytes &&
        info.normalOffset == kPositionBytes)
        return 1;
    if (info.skinNormals && info.skinTangents && info.inStride == kPositionNormalTangentBytes &&
        info.normalOffset == kPositionBytes && info.tangentOffset == kPositionNormalBytes)
        return 2;
    return -1;
}

// Returns false before anything is written, so the caller can still run the per-vertex blend on
// the same input. The variant picks the table row and bonesPerVertex the table.
bool SkinPacked(const SkinJobInfo& info, const uint8_t* input)
{
    const int variant = PackedVariant(info);
    if (variant < 0)
        return false;
    const float* begin = reinterpret_cast<const float*>(input);
    // The kernels get no vertex count, only this address one past the last vertex: 100 vertices of
    // 24 bytes end 2400 bytes after the input.
    const float* end = reinterpret_cast<const float*>(input + size_t(info.inStride) * size_t(info.vertexCount));
    float* out = reinterpret_cast<float*>(info.output);
    PrefetchRange(info.palette, std::min(size_t(info.boneCount) * sizeof(Matrix4x4f), kPrefetchPaletteBytes));
    if (info.vertexCount > 1)
        PrefetchRange(input + info.inStride,
                      std::min(size_t(info.inStride) * size_t(info.vertexCount - 1), kPrefetchVertexBytes));
    // compactSkin is untyped, and bonesPerVertex alone says how to read it: plain bone indices for
    // 1, BoneInfluence2 for 2, BoneInfluence for anything else. BlendBones makes the same choice,
    // and the two must stay in step.
    if (info.bonesPerVertex == 1) {
        // The rows of all three tables follow PackedVariant's results 0, 1 and 2, so a new layout
        // needs an entry at the same position in each.
        static const Kernel1 kernels[] = {SkinVertices1BonePos, SkinVertices1BonePosNormal,
                                          SkinVertices1BonePosNormalTangent};
        kernels[variant](info.palette, begin, end, static_cast<const int32_t*>(info.compactSkin), out);
    } else if (info.bonesPerVertex == 2) {
        static const Kernel2 kernels[] = {SkinVertices2BonesPos, SkinVertices2BonesPosNormal,
                                          SkinVertices2BonesPosNormalTangent};
        kernels[variant](info.palette, begin, end, static_cast<const BoneInfluence2*>(info.compactSkin), out);
    } else {
        static const Kernel4 kernels[] = {SkinVertices4BonesPos, SkinVertices4BonesPosNormal,
                                          SkinVertices4BonesPosNormalTangent};
        kernels[variant](info.palette, begin, end, static_cast<const BoneInfluence*>(info.compactSkin), out);
    }
    return true;
}

// The blended matrix of vertex i's influences.
Matrix4x4f BlendBones(const SkinJobInfo& info, int i)
{
    Matrix4x4f m;
    if (info.bonesPerVertex == 1) {
        // A single influence carries no weight, so the bone's matrix is taken whole.
        m = info.palette[static_cast<const int32_t*>(info.compactSkin)[i]];
        return m;
    }
    // The loop below accumulates into the matrix, so it has to start from zero.
    for (int e = 0; e < 16; ++e)
        m[e] = 0.0f;
    const float* weights;
    const int32_t* indices;
    int used;
    if (info.bonesPerVertex == 2) {
        const BoneInfluence2& influence = static_cast<const BoneInfluence2*>(info.compactSkin)[i];
        weights = influence.weight;
        indices = influence.boneIndex;
        used = 2;
    } else {
        const BoneInfluence& influence = static_cast<const BoneInfluence*>(info.compactSkin)[i];
        weights = influence.weight;
        indices = influence.boneIndex;
        used = 4;
    }
    // The weights are used as stored, without normalising: 0.75 and 0.25 on bones translated by 4
    // and 8 along an axis give 4 * 0.75 + 8 * 0.25 = 5. Indices are not checked against boneCount,
    // so each must lie inside the palette, even one whose weight is zero.
    for (int k = 0; k < used; ++k) {
        const Matrix4x4f& bone = info.palette[indices[k]];
        for (int e = 0; e < 16; ++e)
            m[e] += weights[k] * bone[e];
    }
    return m;
}

// Copying bytes keeps the read valid at any stride or offset, where a cast to a vector pointer
// would assume alignment.
Vector3f ReadVector3(const uint8_t* at)
{
    Vector3f v;
    std::memcpy(&v, at, sizeof(v));
    return v;
}

void WriteVector3(uint8_t* at, const Vector3f& v)
{
    std::memcpy(at, &v, sizeof(v));
}

// The position is taken to be at offset 0, and the normal and tangent offsets apply to both
// streams. Each vertex reads outStride bytes from the input, so the output stride may not be
// larger than the input stride.
void SkinEachVertex(const SkinJobInfo& info, const uint8_t* input)
{
    for (int i = 0; i < info.vertexCount; ++i) {
        const uint8_t* in = input + size_t(i) * size_t(info.inStride);
        uint8_t* out = info.output + size_t(i) * size_t(info.outStride);
        // A mapped stream holds nothing yet: the channels that are not deformed are copied.
        std::memcpy(out, in, size_t(info.outStride));
        const Matrix4x4f m = BlendBones(info, i);
        WriteVector3(out, m.MultiplyPoint3(ReadVector3(in)));
        if (info.skinNormals)
            WriteVector3(out + info.normalOffset, m.MultiplyVector3(ReadVector3(in + info.normalOffset)));
        if (info.skinTangents) {
            WriteVector3(out + info.tangentOffset, m.MultiplyVector3(ReadVector3(in + info.tangentOffset)));
            // The matrix deforms only the tangent's first three floats; its fourth is carried over
            // as it was.
            std::memcpy(out + info.tangentOffset + 12, in + info.tangentOffset + 12, sizeof(float));
        }
    }
}

void AddScaled(uint8_t* at, const Vector3f& offset, float factor)
{
    WriteVector3(at, ReadVector3(at) + offset * factor);
}

// One frame's offsets at the factor (clamped to 1).
void ApplyBlendShapeFrame(const SkinJobInfo& info, const MeshBlendShape& frame, float factor, uint8_t* buffer)
{
    // This also drops negative factors, which AddBlendShapeDeltas relies on for a weight above the
    // last frame.
    if (factor <= kBlendShapeWeightEpsilon)
        return;
    factor = std::min(factor, 1.0f);
    const BlendShapeData& shapes = *info.blendShapes;
    // The sum is made in size_t so that large 32-bit values cannot wrap round and pass the test.
    if (size_t(frame.firstVertex) + frame.vertexCount > shapes.vertices.size())
        return;
    const bool normals = info.skinNormals && frame.hasNormals;
    // Tangent offsets are applied only together with normal offsets, so a frame or job without
    // normals leaves its tangents alone.
    const bool tangents = info.skinNormals && info.skinTangents && frame.hasNormals && frame.hasTangents;
    for (uint32_t r = 0; r < frame.vertexCount; ++r) {
        const BlendShapeVertex& record = shapes.vertices[frame.firstVertex + r];
        if (record.index >= uint32_t(info.vertexCount))
            continue;
        // Records are sparse, each naming the vertex it moves. The buffer is a copy of the input,
        // so it is addressed with the input stride.
        uint8_t* vertex = buffer + size_t(record.index) * size_t(info.inStride);
        AddScaled(vertex, record.vertex, factor);
        if (normals)
            AddScaled(vertex + info.normalOffset, record.normal, factor);
        if (tangents)
            AddScaled(vertex + info.tangentOffset, record.tangent, factor);
    }
}

}  // namespace

int CountActiveBlendShapes(const float* weights, int weightCount, int channelCount)
{
    const int n = std::min(weightCount, channelCount);
    // Searching from the end keeps channel numbers equal to weight positions: weights 0, 0.5, 0
    // give 2, and the zero in front stays as a placeholder.
    for (int i = n - 1; i >= 0; --i)
        if (weights[i] > kBlendShapeWeightEpsilon)
            return i + 1;
    return 0;
}

void AddBlendShapeDeltas(const SkinJobInfo& info, uint8_t* buffer)
{
    // The copy comes first because the offsets are added in place, and it leaves a complete stream
    // even when there are no shapes to add.
    std::memcpy(buffer, info.input, size_t(info.inStride) * size_t(info.vertexCount));
    if (info.blendShapes == nullptr)
        return;
    const BlendShapeData& shapes = *info.blendShapes;
    for (int i = 0; i < info.blendShapeCount && size_t(i) < shapes.channels.size(); ++i) {
        const float w = info.blendShapeWeights[i];
        if (w <= kBlendShapeWeightEpsilon)
            continue;
        const MeshBlendShapeChannel& channel = shapes.channels[size_t(i)];
        const int first = channel.frameIndex, n = channel.frameCount;
        if (first < 0 || n <= 0 || size_t(first) + size_t(n) > shapes.shapes.size() ||
            size_t(first) + size_t(n) > shapes.fullWeights.size())
            continue;
        const float* full = &shapes.fullWeights[size_t(first)];
        const MeshBlendShape* frames = &shapes.shapes[size_t(first)];
        // Below the first frame the shape fades in from the undeformed mesh: weight 25 against a
        // full weight of 50 applies half of it. With a single frame the ratio may exceed 1 and is
        // clamped.
        if (w < full[0] || n == 1) {
            ApplyBlendShapeFrame(info, frames[0], w / full[0], buffer);
            continue;
        }
        int k = 1;
        // Finds the first frame whose full weight reaches w, stopping at the last one. This
        // expects full weights in ascending order.
        while (k < n - 1 && full[k] < w)
            ++k;
        const float span = full[k] - full[k - 1];
        // With full weights 50 and 100, weight 75 gives t = 0.5, half of each frame. Weight 120
        // gives t = 1.4: the earlier frame's factor of -0.4 is dropped and the later one is
        // clamped to 1. Two equal full weights would divide by zero, so the later frame is taken
        // whole.
        const float t = span > 0.0f ? (w - full[k - 1]) / span : 1.0f;
        ApplyBlendShapeFrame(info, frames[k - 1], 1.0f - t, buffer);
        ApplyBlendShapeFrame(info, frames[k], t, buffer);
    }
}

void RunSkinJob(SkinJobInfo& info)
{
    const size_t bytes = size_t(info.inStride) * size_t(info.vertexCount);
    if (info.output == nullptr || info.input == nullptr || bytes == 0)
        return;
    // Nothing deforms the vertices, so the input is copied whole, in its own stride.
    if (info.boneCount == 0 && info.blendShapeCount == 0) {
        std::memcpy(info.output, info.input, bytes);
        return;
    }
    const uint8_t* input = info.input;
    uint8_t* shaped = nullptr;
    if (info.blendShapeCount > 0) {
        // The shaped vertices go to a temporary block, so the job's input stays untouched and the
        // bones can read them as their input.
        shaped = static_cast<uint8_t*>(ORVEL_MALLOC_ALIGNED(kMemTempAlloc, bytes, kTempAlignment));
        AddBlendShapeDeltas(info, shaped);
        if (info.boneCount == 0)
            std::memcpy(info.output, shaped, bytes);
        input = shaped;
    }
    // The per-vertex blend runs only when the packed kernels refuse the layout; exactly one of
    // them writes the output.
    if (info.boneCount > 0 && !SkinPacked(info, input))
        SkinEachVertex(info, input);
    ORVEL_FREE(kMemTempAlloc, shaped);
}

void ReleaseSkinJob(SkinJobInfo& info)
{
    if (info.scratch != nullptr)
        ORVEL_FREE(kMemSkinning, info.scratch);
    // The palette and weights live in the freed block, so their pointers are cleared along with
    // it. A second release then finds no scratch and frees nothing.
    info.scratch = nullptr;
    info.palette = nullptr;
    info.blendShapeWeights = nullptr;
}

void InstallSkinJobFunctions()
{
    SkinJobFunctions functions;
    functions.run = RunSkinJob;
    functions.release = ReleaseSkinJob;
    SetSkinJobFunctions(functions);
}
