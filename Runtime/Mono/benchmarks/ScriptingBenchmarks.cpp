// Costs of the bridge's hot paths: string conversion on and off the short-ASCII fast path, and
// calling a parameterless script method through its direct entry against the runtime's invoke.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethodFactory_Mono.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Mono/ScriptingUtility.h"

namespace {

int SilentConsole(ConsoleType, const char*, va_list)
{
    return 0;
}

MonoManager& Manager()
{
    static MonoManager* manager = nullptr;
    if (manager == nullptr)
    {
        SetConsoleOutputHook(SilentConsole);
        const EngineString data = ORVEL_BENCHMARK_DATA_DIR;
        const EngineString managed = JoinPath(data, "Managed");
        InitializeScriptingRuntime({managed}, managed);
        SetCurrentDirectory(data);
        manager = new MonoManager();
        manager->SetAssemblyNames({"OrvelEngine.dll", "", "MonoTestFixtures.dll"});
        manager->ReloadAssembly();
        SetConsoleOutputHook(nullptr);
    }
    return *manager;
}

void StringToUtf8(benchmark::State& state)
{
    Manager();
    const std::string text(size_t(state.range(0)), 'a');
    MonoString* string = CreateScriptingStringFromUtf8(text.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertScriptingStringToUtf8(string));
}
BENCHMARK(StringToUtf8)->Arg(16)->Arg(256)->Arg(257)->Arg(4096);

// The reference: a plain loop encoding the string's UTF-16 units into a new string.
void StringToUtf8PlainLoop(benchmark::State& state)
{
    Manager();
    const std::string text(size_t(state.range(0)), 'a');
    MonoString* string = CreateScriptingStringFromUtf8(text.c_str());
    for (auto _ : state)
    {
        const int length = mono_string_length(string);
        const mono_unichar2* units = mono_string_chars(string);
        std::string result;
        result.reserve(size_t(length) * 3);
        for (int i = 0; i < length; ++i)
        {
            const unsigned unit = units[i];
            if (unit < 0x80)
                result.push_back(char(unit));
            else if (unit < 0x800)
            {
                result.push_back(char(0xC0 | (unit >> 6)));
                result.push_back(char(0x80 | (unit & 0x3F)));
            }
            else
            {
                result.push_back(char(0xE0 | (unit >> 12)));
                result.push_back(char(0x80 | ((unit >> 6) & 0x3F)));
                result.push_back(char(0x80 | (unit & 0x3F)));
            }
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(StringToUtf8PlainLoop)->Arg(16)->Arg(256)->Arg(257)->Arg(4096);

void ParameterlessInstanceCall(benchmark::State& state)
{
    MonoManager& manager = Manager();
    SetScriptingAheadOfTimeMode(state.range(0) != 0);
    ScriptingMethodFactory_Mono factory;
    ScriptingTypeRegistry types(&manager);
    ScriptingMethodRegistry registry(&factory, &types);
    MonoClass* klass = manager.FindClassInLoadedAssemblies("BaseScript", "MonoTestFixtures");
    ScriptingInvocation invocation(registry.GetMethod(klass, "OnlyInBase"));
    invocation.object = NewScriptingObject(klass);
    for (auto _ : state)
        benchmark::DoNotOptimize(invocation.InvokeSimple());
    state.SetLabel(state.range(0) != 0 ? "direct entry" : "runtime invoke");
    SetScriptingAheadOfTimeMode(false);
}
BENCHMARK(ParameterlessInstanceCall)->Arg(0)->Arg(1);

}
