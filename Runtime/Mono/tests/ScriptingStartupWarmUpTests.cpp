// The start-up warm-up: once its helper thread has run, the main thread's first reading of the
// local time compiles next to nothing (on its own it compiles a few hundred methods).
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingStartupWarmUp.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"

namespace {

int CompiledByReadingTheLocalTime()
{
    MonoClass* dateTime = mono_class_from_name(mono_get_corlib(), "System", "DateTime");
    MonoMethod* now = dateTime != nullptr ? mono_class_get_method_from_name(dateTime, "get_Now", 0) : nullptr;
    if (now == nullptr)
        return -1;
    MonoObject* exception = nullptr;
    const int compiled = CountMethodsCompiledDuring([&] { mono_runtime_invoke(now, nullptr, nullptr, &exception); });
    return exception == nullptr ? compiled : -1;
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
