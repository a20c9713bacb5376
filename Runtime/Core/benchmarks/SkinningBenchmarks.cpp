// Throughput of the skinning kernels, SSE against the scalar reference, in vertices per second,
// for one, two and four bones per vertex and the three vertex layouts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/SkinningKernels.h"

namespace {
// Each benchmark builds a fixture with a bone palette, source floats and influences for 10000
// vertices, then calls one kernel over the whole set per iteration. The macro at the end registers
// a kernel and its Scalar twin with equal input, so the two rows compare directly. The pick
// functions choose which of the fixture's influence arrays the kernel gets.
const int kVertexCount = 10000;
const int kBoneCount = 32;

struct SkinningFixture {
    std::vector<Matrix4x4f> palette;
    std::vector<float> source;
    std::vector<float> destination;
    std::vector<int32_t> indices;
    std::vector<BoneInfluence2> influences2;
    std::vector<BoneInfluence> influences4;

    // floats is the number of floats per vertex; source and destination have the same layout and
    // size.
    explicit SkinningFixture(int floats)
        : palette(kBoneCount), source(kVertexCount * floats, 0.25f), destination(kVertexCount * floats),
          indices(kVertexCount), influences2(kVertexCount), influences4(kVertexCount)
    {
        for (int b = 0; b < kBoneCount; ++b)
            palette[b].SetTRS(Vector3f(b * 0.1f, 0.0f, 0.0f), Quaternionf::identity, Vector3f(1.0f, 1.0f, 1.0f));
        for (int v = 0; v < kVertexCount; ++v) {
            // 7 and 32 share no factor, so 32 vertices in a row visit every bone: 0, 7, 14, 21,
            // 28, 3 and so on.
            indices[v] = (v * 7) % kBoneCount;
            for (int i = 0; i < 2; ++i) {
                influences2[v].weight[i] = 0.5f;
                // The bones of one vertex differ and its weights sum to 1: vertex 4 takes bones 28
                // and 31.
                influences2[v].boneIndex[i] = (v * 7 + i * 3) % kBoneCount;
            }
            for (int i = 0; i < 4; ++i) {
                influences4[v].weight[i] = 0.25f;
                // Vertex 3 takes bones 21, 26, 31 and, wrapped, 4.
                influences4[v].boneIndex[i] = (v * 7 + i * 5) % kBoneCount;
            }
        }
    }
};

template <class Influence>
using SkinKernel = void (*)(const Matrix4x4f*, const float*, const float*, const Influence*, float*);

// Influence is deduced from both kernel and pick, so a pair with different influence types does
// not compile.
template <class Influence>
void RunSkinning(benchmark::State& state, int floats, SkinKernel<Influence> kernel, const Influence* (*pick)(const SkinningFixture&))
{
    SkinningFixture fixture(floats);
    const float* begin = fixture.source.data();
    const float* end = begin + fixture.source.size();
    for (auto _ : state) {
        kernel(fixture.palette.data(), begin, end, pick(fixture), fixture.destination.data());
        benchmark::DoNotOptimize(fixture.destination.data());
        // Makes the compiler treat the written vertices as read, so the stores stay in the loop.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

const int32_t* One(const SkinningFixture& f) { return f.indices.data(); }
const BoneInfluence2* Two(const SkinningFixture& f) { return f.influences2.data(); }
const BoneInfluence* Four(const SkinningFixture& f) { return f.influences4.data(); }

#define ORVEL_SKINNING_BENCHMARK(kernel, floats, pick)                                                          \
    void BM_##kernel(benchmark::State& state) { RunSkinning(state, floats, kernel, pick); }                    \
    void BM_##kernel##Scalar(benchmark::State& state) { RunSkinning(state, floats, kernel##Scalar, pick); }    \
    BENCHMARK(BM_##kernel);                                                                                     \
    BENCHMARK(BM_##kernel##Scalar);

// Floats per vertex: 3 for a position, 3 more for a normal, 4 more for a tangent.
ORVEL_SKINNING_BENCHMARK(SkinVertices1BonePos, 3, One)
ORVEL_SKINNING_BENCHMARK(SkinVertices1BonePosNormal, 6, One)
ORVEL_SKINNING_BENCHMARK(SkinVertices1BonePosNormalTangent, 10, One)
ORVEL_SKINNING_BENCHMARK(SkinVertices2BonesPos, 3, Two)
ORVEL_SKINNING_BENCHMARK(SkinVertices2BonesPosNormal, 6, Two)
ORVEL_SKINNING_BENCHMARK(SkinVertices2BonesPosNormalTangent, 10, Two)
ORVEL_SKINNING_BENCHMARK(SkinVertices4BonesPos, 3, Four)
ORVEL_SKINNING_BENCHMARK(SkinVertices4BonesPosNormal, 6, Four)
ORVEL_SKINNING_BENCHMARK(SkinVertices4BonesPosNormalTangent, 10, Four)
}
