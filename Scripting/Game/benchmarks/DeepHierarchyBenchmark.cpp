// The cost of what a script does to one chain of game objects by its depth: build it, move it
// under another object keeping its world pose, broadcast down and send up a message, switch it
// off, destroy it (DeepHierarchyScene.Run). Every step walks the chain once, so the
// whole costs time linear in the depth; the fitted complexity says so.
#include <benchmark/benchmark.h>

#include "Scripting/Game/benchmarks/SceneMethods.h"

namespace {
void DeepHierarchyLifetime(benchmark::State& state)
{
    static MonoMethod* run = FindSceneMethod("DeepHierarchyScene", "Run", 1);
    int depth = static_cast<int>(state.range(0));
    void* arguments[1] = {&depth};
    for (auto _ : state)
    {
        if (!RunSceneMethod(run, arguments))
        {
            state.SkipWithError("DeepHierarchyScene.Run threw");
            return;
        }
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(DeepHierarchyLifetime)
    ->RangeMultiplier(2)
    ->Range(12500, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
}
