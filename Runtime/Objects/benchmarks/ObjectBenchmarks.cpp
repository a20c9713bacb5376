// Reference resolution and type tests, the object model's two hot paths: one hash and a few
// probes per lookup, one bit per type test.
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/PPtr.h"

namespace {
// The first call fills the list and later calls return the same one, so the benchmarks share 20000
// objects whose IDs remain resolvable between runs.
std::vector<int32_t>& LiveObjectIDs()
{
    static std::vector<int32_t> ids;
    if (ids.empty())
    {
        // The benchmarks of this program share one start-up.
        if (!InstanceIDMap::Exists())
        {
            InitializeMemoryManager();
            RunRuntimeInitializers();
        }
        AddClassRegistrationHook(EditorExtension::kClassID, RegisterClass_EditorExtension, nullptr, nullptr, nullptr);
        Object::InitializeAllClasses();
        for (int i = 0; i < 20000; ++i)
            ids.push_back(Object::Produce(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault)->GetInstanceID());
    }
    return ids;
}

void ResolveLiveReferences(benchmark::State& state)
{
    const std::vector<int32_t>& ids = LiveObjectIDs();
    size_t next = 0;
    for (auto _ : state)
    {
        Object* object = PPtr<Object>(ids[next]);
        benchmark::DoNotOptimize(object);
        // 7919 shares no factor with 20000, so the walk visits every ID once before repeating, in
        // jumps instead of in sequence: 0, 7919, 15838, 3757.
        next = (next + 7919) % ids.size();
    }
}
BENCHMARK(ResolveLiveReferences);

void ResolveTypedReferences(benchmark::State& state)
{
    const std::vector<int32_t>& ids = LiveObjectIDs();
    size_t next = 0;
    for (auto _ : state)
    {
        // The same walk as in ResolveLiveReferences; the difference in time is what the typed
        // reference adds.
        EditorExtension* object = PPtr<EditorExtension>(ids[next]);
        benchmark::DoNotOptimize(object);
        next = (next + 7919) % ids.size();
    }
}
BENCHMARK(ResolveTypedReferences);

void TypeTest(benchmark::State& state)
{
    // Called only for the start-up and class registration it performs; the IDs are not used.
    LiveObjectIDs();
    int classID = 0;
    for (auto _ : state)
    {
        bool derives = Object::IsDerivedFromClassID(classID, 0);
        benchmark::DoNotOptimize(derives);
        // Runs through 0 to 235 and wraps, so the tested class changes with each iteration.
        classID = (classID + 1) % 236;
    }
}
BENCHMARK(TypeTest);
}
