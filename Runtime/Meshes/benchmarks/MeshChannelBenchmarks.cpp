// A mesh built as scripts build it, channel after channel: positions into an emptied mesh, then
// normals, colours, two uv sets and tangents one call each, then the layout read as an upload
// reads it; beside a memcpy of the same bytes (the channel arrays into one block).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/InstanceIDMap.h"

namespace {

/// The channel arrays of a mesh of n vertices.
struct Channels {
    explicit Channels(size_t n) : positions(n), normals(n), colors(n), uv0(n), uv1(n), tangents(n)
    {
        for (size_t i = 0; i < n; ++i) {
            // Vertices fill rows of 61, so each gets its own position: i = 100 gives x = 39, y =
            // 1.
            const float x = float(i % 61), y = float(i / 61);
            positions[i] = Vector3f(x, y, 0.5f * x);
            normals[i] = Vector3f(0.0f, 0.0f, 1.0f);
            colors[i] = ColorRGBA32(uint8_t(i), 20, 200, 255);
            uv0[i] = Vector2f(x / 61.0f, y / 61.0f);
            uv1[i] = Vector2f(y, x);
            tangents[i] = Vector4f(1.0f, 0.0f, 0.0f, 1.0f);
        }
    }
    size_t Bytes() const
    {
        // All six arrays have the same length, so one count serves for them all. With tightly
        // packed floats and a four-byte colour this is 60 bytes per vertex, or 15360 for 256
        // vertices.
        return positions.size() * (sizeof(Vector3f) * 2 + sizeof(ColorRGBA32) + sizeof(Vector2f) * 2 + sizeof(Vector4f));
    }
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector2f> uv0;
    std::vector<Vector2f> uv1;
    std::vector<Vector4f> tangents;
};

Mesh& NewMesh()
{
    // The benchmark function is entered many times in one process, so the map and the class are
    // set up only when not already there.
    if (!InstanceIDMap::Exists())
        InstanceIDMap::Create();
    if (!Object::IsClassIDRegistered(Mesh::kClassID))
        RegisterClass_Mesh();
    return *static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

void ChannelSequence(benchmark::State& state)
{
    const Channels channels(size_t(state.range(0)));
    const uint32_t n = uint32_t(state.range(0));
    // One mesh serves all iterations; creating and destroying it stays outside the timed loop.
    Mesh& mesh = NewMesh();
    for (auto _ : state) {
        // Emptying the mesh makes each iteration add its channels anew; otherwise later iterations
        // would only overwrite channels already present.
        mesh.Clear(false);
        mesh.SetVertices(channels.positions.data(), n);
        mesh.SetNormals(channels.normals.data(), n);
        mesh.SetColors32(channels.colors.data(), n);
        mesh.SetUV(0, channels.uv0.data(), n);
        mesh.SetUV(1, channels.uv1.data(), n);
        mesh.SetTangents(channels.tangents.data(), n);
        // GetDataPtr lays out any channels still waiting in the vertex data, so this read brings
        // the deferred re-layout into the measured time.
        benchmark::DoNotOptimize(mesh.GetVertexData().GetDataPtr());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(channels.Bytes()));
    DestroySingleObject(&mesh);
}
BENCHMARK(ChannelSequence)->Arg(256)->Arg(4096);

void SequenceBytesMemcpy(benchmark::State& state)
{
    const Channels channels(size_t(state.range(0)));
    // Allocated once before timing, so the loop measures copying alone.
    std::vector<uint8_t> block(channels.Bytes());
    for (auto _ : state) {
        uint8_t* out = block.data();
        // Captures out by reference, so each call appends behind the previous array; the sixth
        // ends exactly at the end of block.
        auto copy = [&out](const auto& values) {
            const size_t bytes = values.size() * sizeof(values[0]);
            std::memcpy(out, values.data(), bytes);
            out += bytes;
        };
        copy(channels.positions);
        copy(channels.normals);
        copy(channels.colors);
        copy(channels.uv0);
        copy(channels.uv1);
        copy(channels.tangents);
        benchmark::DoNotOptimize(block.data());
        // Makes the compiler treat the written bytes as observed, so the copies are not dropped as
        // dead stores.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(channels.Bytes()));
}
BENCHMARK(SequenceBytesMemcpy)->Arg(256)->Arg(4096);

}  // namespace
