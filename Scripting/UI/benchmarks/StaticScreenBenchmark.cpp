// The toolkit's cost per frame for a static screen of 1,000 widgets over 4 materials, on the
// engine started as the toolkit's engine-mode test host starts it (headless, on the test bundle):
// the screen is built once, then each iteration runs one whole frame. The counters say how many
// draw calls were rebuilt and how much managed memory grew while it ran (both should be 0), and
// how many fields the bridge looked up by name per frame to reach the engine objects of wrappers
// (0: once per class).
#include <benchmark/benchmark.h>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Scripting/TestSupport/Host/EngineTestHost.h"

#include <cstdio>
#include <cstdlib>

extern "C" void OrvelTestEngine_StepFrames(int count);

namespace {
const int kWidgets = 1000;
const int kMaterials = 4;

MonoObject* Invoke(const char* method, void** arguments, int argumentCount)
{
    MonoClass* klass = GetMonoManager().FindClassInLoadedAssemblies("StaticScreen", "OrvelUITests");
    MonoMethod* found = klass != nullptr ? mono_class_get_method_from_name(klass, method, argumentCount) : nullptr;
    if (found == nullptr)
    {
        std::fprintf(stderr, "OrvelUITests.StaticScreen.%s was not found\n", method);
        std::exit(1);
    }
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(found, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        std::fprintf(stderr, "OrvelUITests.StaticScreen.%s threw\n", method);
        std::exit(1);
    }
    return result;
}

int RebuildFrames()
{
    MonoClass* klass = GetMonoManager().FindClassInLoadedAssemblies("StaticScreen", "OrvelUITests");
    MonoClassField* field = mono_class_get_field_from_name(klass, "rebuildFrames");
    int value = 0;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), field, &value);
    return value;
}

void StaticScreenFrame(benchmark::State& state)
{
    int widgets = kWidgets;
    int materials = kMaterials;
    void* arguments[2] = {&widgets, &materials};
    Invoke("Build", arguments, 2);
    OrvelTestEngine_StepFrames(10);
    const int rebuildsBefore = RebuildFrames();
    const int64_t heapBefore = mono_gc_get_used_size();
    const uint64_t lookupsBefore = GetScriptingWrapperFieldLookupCount();
    for (auto _ : state)
        OrvelTestEngine_StepFrames(1);
    state.counters["rebuilt_frames"] = RebuildFrames() - rebuildsBefore;
    state.counters["field_lookups_by_name_per_frame"] =
        double(GetScriptingWrapperFieldLookupCount() - lookupsBefore) / double(state.iterations());
    state.counters["managed_bytes_grown"] = double(mono_gc_get_used_size() - heapBefore);
}
BENCHMARK(StaticScreenFrame)->Unit(benchmark::kMillisecond)->Iterations(300);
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
