// Throughput of the strided vertex transforms and the sprite transform, SSE against the scalar
// reference, in vertices per second (items) and source bytes per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Math/VertexTransformKernels.h"

namespace {
// The strided runs pick a kernel from a table by group and copy index, the sprite runs get theirs
// directly, and each pushes 10000 vertices per iteration through the same matrix. SSE and scalar
// rows share one runner and one set of arguments, so they differ in the kernel alone. Buffers are
// made before the timed loop.
const int kVertexCount = 10000;
const int kStride = 60;

Matrix4x4f BenchmarkMatrix()
{
    Matrix4x4f m;
    // The quaternion's squared length is 0.95, so it is normalized to be a pure rotation.
    m.SetTRS(Vector3f(1.0f, 2.0f, 3.0f), Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f)), Vector3f(1.5f, 1.5f, 1.5f));
    return m;
}

void RunStrided(benchmark::State& state, const TransformVerticesStridedFunc* table)
{
    int group = static_cast<int>(state.range(0));
    int copyIndex = static_cast<int>(state.range(1));
    // The stride counts bytes: 10000 * 60 / 4 gives 150000 floats.
    std::vector<float> source(kVertexCount * kStride / 4);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<float>(i % 97) * 0.01f;
    // The output size per vertex depends on group and copy index, so it is asked for rather than
    // fixed.
    std::vector<uint8_t> destination(kVertexCount * TransformVerticesOutputSize(group, copyIndex));
    const uint8_t* base = reinterpret_cast<const uint8_t*>(source.data());
    Matrix4x4f m = BenchmarkMatrix();
    // The scalar table is indexed in the same way, so equal arguments select matching kernels.
    TransformVerticesStridedFunc kernel = table[TransformVerticesStridedIndex(group, copyIndex)];
    for (auto _ : state) {
        // Offsets 24 and 44 lie 20 bytes apart, the size of the full copy, and 44 leaves 16 bytes
        // to the end of the 60-byte vertex.
        kernel(base, base + kVertexCount * kStride, base + 24, &m, destination.data(), kStride, base + 44);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
    // Source bytes only: 600000 per iteration, whatever the output size.
    state.SetBytesProcessed(state.iterations() * kVertexCount * kStride);
}

void BM_TransformVerticesStrided(benchmark::State& state) { RunStrided(state, TransformVerticesStridedTable); }
void BM_TransformVerticesStridedScalar(benchmark::State& state)
{
    RunStrided(state, TransformVerticesStridedScalarTable);
}

// Groups 0-2 with no copy and with the full 20-byte copy.
void StridedArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"group", "copy"});
    for (int group = 0; group < 3; ++group)
        for (int copy : {0, 5})
            b->Args({group, copy});
}

// Three groups times two copy indices give six rows per table.
BENCHMARK(BM_TransformVerticesStrided)->Apply(StridedArguments);
BENCHMARK(BM_TransformVerticesStridedScalar)->Apply(StridedArguments);

typedef void (*SpriteKernel)(const void*, const void*, const Matrix4x4f*, void*, uint32_t);

void RunSprite(benchmark::State& state, SpriteKernel kernel)
{
    std::vector<float> source(kVertexCount * 5, 0.5f);
    // A sprite vertex is 5 floats (20 bytes) in and 52 bytes out.
    std::vector<uint8_t> destination(kVertexCount * 52);
    Matrix4x4f m = BenchmarkMatrix();
    for (auto _ : state) {
        kernel(source.data(), source.data() + source.size(), &m, destination.data(), 0xFFFFFFFFu);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

void BM_TransformSpriteVertices(benchmark::State& state) { RunSprite(state, TransformSpriteVertices); }
void BM_TransformSpriteVerticesScalar(benchmark::State& state) { RunSprite(state, TransformSpriteVerticesScalar); }
BENCHMARK(BM_TransformSpriteVertices);
BENCHMARK(BM_TransformSpriteVerticesScalar);
}
