// World-matrix queries over a 1,000-transform hierarchy after its root changed: every query
// recomputes only the uncached part of its chain, so a full pass costs one matrix product per
// transform. Also the quaternion walk of world positions down a deep chain.
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Transform.h"

namespace {
const int kHierarchySize = 1000;

Transform* NewTransform()
{
    static bool started = false;
    if (!started)
    {
        started = true;
        // The benchmarks of this program share one start-up.
        if (!InstanceIDMap::Exists())
        {
            InitializeMemoryManager();
            RunRuntimeInitializers();
        }
        AddClassHook_Transform();
        Object::InitializeAllClasses();
    }
    Transform* transform =
        static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    transform->Reset();
    return transform;
}

/// Node i hangs under node (i - 1) / branching: a branching of 1 makes one chain.
std::vector<Transform*> MakeHierarchy(int branching)
{
    std::vector<Transform*> nodes;
    for (int i = 0; i < kHierarchySize; ++i)
    {
        Transform* transform = NewTransform();
        if (i > 0)
            transform->SetParent(nodes[size_t((i - 1) / branching)], 0);
        transform->SetLocalPosition(Vector3f(0.1f * float(i % 7), 0.2f, 0.0f));
        transform->SetLocalRotation(Quaternionf(0.0f, 0.1f, 0.0f, 1.0f));
        transform->SetLocalScale(Vector3f(1.01f, 1.01f, 1.01f));
        nodes.push_back(transform);
    }
    return nodes;
}

void WorldMatricesAfterInvalidation(benchmark::State& state)
{
    static std::vector<Transform*> trees[2];
    std::vector<Transform*>& nodes = trees[state.range(0) == 1 ? 0 : 1];
    if (nodes.empty())
        nodes = MakeHierarchy(int(state.range(0)));
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 0.001f;
        nodes[0]->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
        for (Transform* transform : nodes)
        {
            Matrix4x4f matrix = transform->GetLocalToWorldMatrix();
            benchmark::DoNotOptimize(matrix);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kHierarchySize);
}
// A chain (branching 1) and a ternary tree of the same size.
BENCHMARK(WorldMatricesAfterInvalidation)->Arg(1)->Arg(3);

void WorldPositionOfADeepLeaf(benchmark::State& state)
{
    static std::vector<Transform*> chain = MakeHierarchy(1);
    for (auto _ : state)
    {
        Vector3f position = chain.back()->GetPosition();
        benchmark::DoNotOptimize(position);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kHierarchySize);
}
BENCHMARK(WorldPositionOfADeepLeaf);
}
