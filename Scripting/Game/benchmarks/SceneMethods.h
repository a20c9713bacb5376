// The static methods of the engine-mode tests' scene classes (GameEngineTests) that the game's
// benchmarks run on the engine their main started.
#pragma once

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"

#include <cstdio>
#include <cstdlib>

/// The method of the scene class; the process ends when there is none.
inline MonoMethod* FindSceneMethod(const char* className, const char* method, int arguments)
{
    MonoClass* klass = GetMonoManager().FindClassInLoadedAssemblies(className, "GameEngineTests");
    MonoMethod* found = klass != nullptr ? mono_class_get_method_from_name(klass, method, arguments) : nullptr;
    if (found == nullptr)
    {
        std::fprintf(stderr, "GameEngineTests.%s.%s was not found\n", className, method);
        std::exit(1);
    }
    return found;
}

/// Runs the method, its result (null for none) in `result` when given; false when it threw, after
/// printing the exception.
inline bool RunSceneMethod(MonoMethod* method, void** arguments, MonoObject** result = nullptr)
{
    MonoObject* exception = nullptr;
    MonoObject* returned = mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        mono_print_unhandled_exception(exception);
        return false;
    }
    if (result != nullptr)
        *result = returned;
    return true;
}
