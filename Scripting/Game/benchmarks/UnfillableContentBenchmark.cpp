// The cost of asking a question of content that cannot fill one, by the number of its records
// (UnfillableContentScene). Each record is tried (2n + 2 tries) and each try draws wrong answers
// up to a number for each record (32n + 32 draws), so giving up costs time quadratic in the
// content's size; the fitted complexity says so. Each give-up logs its error.
#include <benchmark/benchmark.h>

#include "Scripting/Game/benchmarks/SceneMethods.h"

namespace {
void UnfillableContentGiveUp(benchmark::State& state)
{
    static MonoMethod* load = FindSceneMethod("UnfillableContentScene", "Load", 1);
    static MonoMethod* draw = FindSceneMethod("UnfillableContentScene", "Draw", 0);
    int records = static_cast<int>(state.range(0));
    void* arguments[1] = {&records};
    if (!RunSceneMethod(load, arguments))
    {
        state.SkipWithError("UnfillableContentScene.Load threw");
        return;
    }
    for (auto _ : state)
    {
        MonoObject* options = nullptr;
        if (!RunSceneMethod(draw, nullptr, &options) || options == nullptr ||
            *static_cast<int*>(mono_object_unbox(options)) != 0)
        {
            state.SkipWithError("UnfillableContentScene.Draw threw or made a question");
            return;
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(UnfillableContentGiveUp)
    ->RangeMultiplier(2)
    ->Range(50, 400)
    ->Complexity(benchmark::oNSquared)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
}
