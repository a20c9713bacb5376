// The cost a mesh collider pays for its kit mesh: cooking a private copy of a 10,000-triangle
// grid in a scaled transform's scale, against taking the mesh's shared cooked data once cached.
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshesClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsClassRegistration.h"
#include "Runtime/Physics/benchmarks/PhysicsBenchmarkSupport.h"

namespace {
// 101 x 51 vertices: 100 x 50 quads of two triangles.
const int kColumns = 101;
const int kRows = 51;

/// The grid mesh, made once with the kit started.
Mesh& GetGridMesh()
{
    static Mesh* mesh = nullptr;
    if (mesh != nullptr)
        return *mesh;
    StartPhysicsForBenchmarks();

    std::vector<Vector3f> vertices;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            vertices.push_back(Vector3f(float(column), 0.01f * float((row * column) % 7), float(row)));
    std::vector<uint32_t> triangles;
    for (int row = 0; row + 1 < kRows; ++row)
        for (int column = 0; column + 1 < kColumns; ++column)
        {
            const uint32_t a = uint32_t(row * kColumns + column), b = a + 1, c = a + kColumns, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetVertices(vertices.data(), uint32_t(vertices.size()));
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
    return *mesh;
}

void PrivateCookOfAScaledCollider(benchmark::State& state)
{
    Mesh& mesh = GetGridMesh();
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    for (auto _ : state)
    {
        void* kitMesh = CookAndCreateCollisionMesh(mesh, false, scale, UniformScale);
        benchmark::DoNotOptimize(kitMesh);
        ReleaseCollisionMesh(false, kitMesh);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(mesh.GetPrimitiveCount()));
}
BENCHMARK(PrivateCookOfAScaledCollider)->Unit(benchmark::kMillisecond);

void SharedCacheHitOfAnUnscaledCollider(benchmark::State& state)
{
    Mesh& mesh = GetGridMesh();
    benchmark::DoNotOptimize(mesh.GetSharedTriangleMesh());
    for (auto _ : state)
        benchmark::DoNotOptimize(mesh.GetSharedTriangleMesh());
    state.SetItemsProcessed(state.iterations() * int64_t(mesh.GetPrimitiveCount()));
}
BENCHMARK(SharedCacheHitOfAnUnscaledCollider);

}  // namespace
