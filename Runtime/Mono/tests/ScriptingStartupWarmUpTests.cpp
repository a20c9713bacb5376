// The start-up warm-up: once its helper thread has run, the main thread's first reading of the
// local time compiles next to nothing (on its own it compiles a few hundred methods).
#include <atomic>

#include <gtest/gtest.h>
#include <mono/metadata/profiler.h>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingStartupWarmUp.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"

namespace {

std::atomic<bool> s_Counting{false};
std::atomic<int> s_Compiled{0};

void CountCompiledMethod(MonoProfiler*, MonoMethod*, MonoJitInfo*)
{
    if (s_Counting.load())
        ++s_Compiled;
}

int CompiledByReadingTheLocalTime()
{
    static MonoProfilerHandle s_Profiler = nullptr;
    if (s_Profiler == nullptr)
    {
        s_Profiler = mono_profiler_create(nullptr);
        mono_profiler_set_jit_done_callback(s_Profiler, CountCompiledMethod);
    }
    MonoClass* dateTime = mono_class_from_name(mono_get_corlib(), "System", "DateTime");
    MonoMethod* now = dateTime != nullptr ? mono_class_get_method_from_name(dateTime, "get_Now", 0) : nullptr;
    if (now == nullptr)
        return -1;
    s_Compiled = 0;
    s_Counting = true;
    MonoObject* exception = nullptr;
    mono_runtime_invoke(now, nullptr, nullptr, &exception);
    s_Counting = false;
    return exception == nullptr ? s_Compiled.load() : -1;
}

}  // namespace

TEST(ScriptingStartupWarmUp, TheMainThreadFindsTheLocalTimesMethodsCompiled)
{
    StartTestScriptingRuntime();
    StartScriptingStartupWarmUp();
    FinishScriptingStartupWarmUp();
    const int compiled = CompiledByReadingTheLocalTime();
    EXPECT_GE(compiled, 0);
    EXPECT_LT(compiled, 10);
}

TEST(ScriptingStartupWarmUp, WaitingWithoutAStartReturns)
{
    StartTestScriptingRuntime();
    FinishScriptingStartupWarmUp();
    FinishScriptingStartupWarmUp();
}
