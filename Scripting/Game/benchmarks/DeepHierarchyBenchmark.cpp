// The cost of what a script does to one chain of game objects by its depth: build it, move it
// under another object keeping its world pose, broadcast down and send up a message, switch it
// off, destroy it (DeepHierarchyScene.Run). Every step walks the chain once, so the
// whole costs time linear in the depth; the fitted complexity says so.
#include <benchmark/benchmark.h>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"

#include <cstdio>
#include <cstdlib>

namespace {
MonoMethod* FindRun()
{
    MonoClass* klass = GetMonoManager().FindClassInLoadedAssemblies("DeepHierarchyScene", "GameEngineTests");
    MonoMethod* run = klass != nullptr ? mono_class_get_method_from_name(klass, "Run", 1) : nullptr;
    if (run == nullptr)
    {
        std::fprintf(stderr, "GameEngineTests.DeepHierarchyScene.Run was not found\n");
        std::exit(1);
    }
    return run;
}

void DeepHierarchyLifetime(benchmark::State& state)
{
    static MonoMethod* run = FindRun();
    int depth = static_cast<int>(state.range(0));
    void* arguments[1] = {&depth};
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        mono_runtime_invoke(run, nullptr, arguments, &exception);
        if (exception != nullptr)
        {
            mono_print_unhandled_exception(exception);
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
