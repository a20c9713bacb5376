// The map level's costs on the engine started as the map's engine-mode test host starts it
// (headless, llvmpipe), each beside its reference:
//   LevelLoad/3 the map level loaded and through its first frame (the shapes build their meshes),
//     beside LevelLoad/1, the same level without its scripts;
//   WholeMapFrame/1 a frame with the whole map in view at the detail its size on screen needs,
//     and WholeMapFrame/0 at full detail (every outline point, every fringe) as the map was drawn
//     before; each writes its frame's map draws as a draw list;
//   Replay/1 and Replay/0 those draw lists replayed by orvel-drawlist-replay, a program of
//     nothing but EGL and OpenGL ES 2.0, on the same renderer (its main thread's CPU time per
//     frame is the manual time; its wall time is a counter); each writes the frame's draw list
//     itself before it replays it.
// CPU times are the main thread's, as llvmpipe does its vertex and set-up work there.
#include <benchmark/benchmark.h>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Scripting/TestSupport/Host/EngineTestHost.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" void OrvelTestEngine_StepFrames(int count);

namespace {

const int kEmptyLevel = 0;

MonoObject* Invoke(const char* method, void** arguments, int argumentCount)
{
    MonoClass* klass = GetMonoManager().FindClassInLoadedAssemblies("MapScene", "MapLevelEngineTests");
    MonoMethod* found = klass != nullptr ? mono_class_get_method_from_name(klass, method, argumentCount) : nullptr;
    if (found == nullptr) {
        std::fprintf(stderr, "MapLevelEngineTests.MapScene.%s was not found\n", method);
        std::exit(1);
    }
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(found, nullptr, arguments, &exception);
    if (exception != nullptr) {
        std::fprintf(stderr, "MapLevelEngineTests.MapScene.%s threw\n", method);
        mono_print_unhandled_exception(exception);
        std::exit(1);
    }
    return result;
}

void Load(int index)
{
    void* arguments[1] = {&index};
    Invoke("Load", arguments, 1);
}

int IntResult(MonoObject* result)
{
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : 0;
}

std::string DrawListPath(bool detail)
{
    return std::string(ORVEL_BENCHMARK_OUTPUT_DIR) + (detail ? "/whole-map-detail.drawlist" : "/whole-map-full.drawlist");
}

void LevelLoad(benchmark::State& state)
{
    const int level = int(state.range(0));
    for (auto _ : state) {
        Load(level);
        state.PauseTiming();
        Load(kEmptyLevel);
        state.ResumeTiming();
    }
    state.SetLabel(level == kEmptyLevel + 1 ? "the map level without its scripts" : "the map level");
}
BENCHMARK(LevelLoad)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(5);

// The map level with the whole map in view at the detail asked for, three frames in.
void ShowWholeMap(bool detail)
{
    Load(3);
    Invoke("ShowWholeMap", nullptr, 0);
    if (!detail)
        Invoke("UseFullDetail", nullptr, 0);
    OrvelTestEngine_StepFrames(3);
}

/// Writes the shown frame's map draws as the draw list of that detail; the number of draws.
int WriteDrawList(bool detail)
{
    MonoString* path = mono_string_new(mono_domain_get(), DrawListPath(detail).c_str());
    void* arguments[1] = {path};
    return IntResult(Invoke("WriteDrawList", arguments, 1));
}

void WholeMapFrame(benchmark::State& state)
{
    const bool detail = state.range(0) != 0;
    ShowWholeMap(detail);
    for (auto _ : state)
        OrvelTestEngine_StepFrames(1);
    state.counters["triangles"] = IntResult(Invoke("ShownTriangles", nullptr, 0));
    state.counters["draws"] = WriteDrawList(detail);
    state.SetLabel(detail ? "detail of its size on screen" : "full detail");
    Load(kEmptyLevel);
}
BENCHMARK(WholeMapFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(40);

// Writes its draw list itself: repetitions run in any order, so it may run before the frame.
void Replay(benchmark::State& state)
{
    const bool detail = state.range(0) != 0;
    const int frames = 40;
    ShowWholeMap(detail);
    WriteDrawList(detail);
    Load(kEmptyLevel);
    const std::string command = std::string("'") + ORVEL_DRAWLIST_REPLAY + "' '" + DrawListPath(detail) + "' " +
                                std::to_string(frames) + " '" + DrawListPath(detail) + ".ppm'";
    double cpu = 0, wall = 0;
    size_t draws = 0, triangles = 0;
    for (auto _ : state) {
        FILE* output = popen(command.c_str(), "r");
        if (output == nullptr || std::fscanf(output, "draws %zu triangles %zu cpu_ms_per_frame %lf wall_ms_per_frame %lf",
                                             &draws, &triangles, &cpu, &wall) != 4) {
            state.SkipWithError("the replay did not run");
            if (output != nullptr)
                pclose(output);
            return;
        }
        pclose(output);
        state.SetIterationTime(cpu / 1000.0);
    }
    state.counters["wall_ms_per_frame"] = wall;
    state.counters["triangles"] = double(triangles);
    state.counters["draws"] = double(draws);
    state.SetLabel(detail ? "draw list at the detail of its size on screen" : "draw list at full detail");
}
BENCHMARK(Replay)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    if (!StartTestEngine(ORVEL_TEST_ENGINE_BUNDLE)) {
        std::fprintf(stderr, "The engine did not start on %s\n", ORVEL_TEST_ENGINE_BUNDLE);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    StopTestEngine();
    std::fflush(nullptr);
    std::_Exit(0);
}
