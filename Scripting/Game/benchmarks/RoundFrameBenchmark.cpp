// The cost of a frame of a round while the player answers, on the engine started as the game's
// engine-mode test host starts it: the per-frame update recolours the base layer and the answer
// shapes (every piece's own material) and runs the countdown. The round is built once per size,
// then each iteration runs one whole frame; the counters say how much managed memory grew and how
// many fields the bridge looked up by name per frame to reach the engine objects of wrappers.
#include <benchmark/benchmark.h>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Scripting/Game/benchmarks/SceneMethods.h"
#include "Scripting/TestSupport/Host/EngineTestHost.h"

#include <cstdio>
#include <cstdlib>

extern "C" void OrvelTestEngine_StepFrames(int count);

namespace {
void BuildRound(int countries, int parts)
{
    static MonoMethod* build = FindSceneMethod("RoundFrameScene", "Build", 2);
    void* arguments[2] = {&countries, &parts};
    if (!RunSceneMethod(build, arguments))
    {
        std::fprintf(stderr, "GameEngineTests.RoundFrameScene.Build threw\n");
        std::exit(1);
    }
}

void RoundFrame(benchmark::State& state)
{
    BuildRound(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    OrvelTestEngine_StepFrames(10);
    const int64_t heapBefore = mono_gc_get_used_size();
    const uint64_t lookupsBefore = GetScriptingWrapperFieldLookupCount();
    for (auto _ : state)
        OrvelTestEngine_StepFrames(1);
    state.counters["managed_bytes_grown"] = double(mono_gc_get_used_size() - heapBefore);
    state.counters["field_lookups_by_name_per_frame"] =
        double(GetScriptingWrapperFieldLookupCount() - lookupsBefore) / double(state.iterations());
}
// 200 countries of 4 pieces on the base layer; one size a run, as the engine keeps the round.
BENCHMARK(RoundFrame)->Args({200, 4})->Unit(benchmark::kMillisecond)->Iterations(300);
}

int main(int argc, char** argv)
{
    if (!StartTestEngine(ORVEL_TEST_ENGINE_BUNDLE))
    {
        std::fprintf(stderr, "The engine did not start on %s\n", ORVEL_TEST_ENGINE_BUNDLE);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    StopTestEngine();
    std::fflush(nullptr);
    std::_Exit(0);
}
