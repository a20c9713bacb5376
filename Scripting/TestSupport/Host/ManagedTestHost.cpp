// Native host of the managed tests: starts the embedded runtime on the build tree's data
// folder, loads one test assembly through the scripting manager and registers one GoogleTest
// test per public method marked [OrvelTesting.Test]. A test passes when its method returns; a
// thrown exception fails it with the test's name, the exception's message and its location.
// In engine mode (compiled with ORVEL_MANAGED_TEST_ENGINE_MODE) the engine itself starts on the
// host's bundle, whose scripting manager loads the test assemblies, and the tests drive its frames.
// What a host loads comes from its own settings source (ManagedTestHostSettings.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/ScriptBindings/ScriptBindingsRegistry.h"
#include "Scripting/TestSupport/Host/ManagedTestHostSettings.h"
#ifdef ORVEL_MANAGED_TEST_ENGINE_MODE
#include "Scripting/TestSupport/Host/EngineTestHost.h"
#endif

// A test host with native services of its own defines this: it runs once the runtime has
// started, before the assemblies load.
extern "C" void OrvelManagedTestHostPrepare() __attribute__((weak));

namespace {

// Start-up chatter goes to the error stream: the standard output carries the test list.
int ConsoleToStandardError(ConsoleType, const char* format, va_list args)
{
    std::vfprintf(stderr, format, args);
    return 0;
}

class ManagedTest : public ::testing::Test {
public:
    ManagedTest(MonoClass* klass, MonoMethod* method, std::string name) : m_Class(klass), m_Method(method), m_Name(std::move(name)) {}

    void TestBody() override
    {
        MonoObject* target = nullptr;
        if (mono_signature_is_instance(mono_method_signature(m_Method)))
        {
            target = NewScriptingObject(m_Class);
            ScriptingExceptionPtr constructorException = nullptr;
            CallDefaultConstructor(target, &constructorException);
            if (constructorException != nullptr)
            {
                Report(reinterpret_cast<MonoObject*>(constructorException), "constructor threw");
                return;
            }
        }
        MonoObject* exception = nullptr;
        mono_runtime_invoke(m_Method, target, nullptr, &exception);
        if (exception != nullptr)
            Report(exception, "failed");
    }

private:
    void Report(MonoObject* exception, const char* what)
    {
        ScriptingExceptionInfo info = ExtractExceptionInfo(exception);
        // The failure points at the test's own frame, not at the assertion helper.
        EngineString file = info.file;
        int line = info.line;
        const std::string& trace = info.processedStackTrace;
        for (size_t start = 0; start < trace.size();)
        {
            size_t end = trace.find('\n', start);
            if (end == std::string::npos)
                end = trace.size();
            const std::string frame = trace.substr(start, end - start);
            if (frame.compare(0, 13, "OrvelTesting.") != 0 && ExtractFileAndLine(frame.c_str(), line, file))
                break;
            start = end + 1;
        }
        ADD_FAILURE_AT(file.empty() ? "(managed)" : file.c_str(), line < 0 ? 0 : line)
            << m_Name << " " << what << ": " << info.message << "\n" << info.processedStackTrace;
    }

    MonoClass* m_Class;
    MonoMethod* m_Method;
    std::string m_Name;
};

bool IsTestMethod(MonoMethod* method, MonoClass* testAttribute)
{
    const uint32_t flags = mono_method_get_flags(method, nullptr);
    if ((flags & MONO_METHOD_ATTR_ACCESS_MASK) != MONO_METHOD_ATTR_PUBLIC)
        return false;
    MonoMethodSignature* signature = mono_method_signature(method);
    return signature != nullptr && mono_signature_get_param_count(signature) == 0 &&
           ScriptingMethodHasAttribute(method, testAttribute);
}

int RegisterManagedTests(MonoImage* image, MonoClass* testAttribute)
{
    int count = 0;
    const MonoTableInfo* types = mono_image_get_table_info(image, MONO_TABLE_TYPEDEF);
    const int rows = mono_table_info_get_rows(types);
    for (int row = 1; row < rows; ++row)
    {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | uint32_t(row + 1));
        if (klass == nullptr)
            continue;
        std::string suite = GetScriptingClassName(klass);
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            if (!IsTestMethod(method, testAttribute))
                continue;
            std::string name = mono_method_get_name(method);
            std::string fullName = suite + "." + name;
            ::testing::RegisterTest(suite.c_str(), name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                                    [klass, method, fullName]() -> ::testing::Test* {
                                        return new ManagedTest(klass, method, fullName);
                                    });
            ++count;
        }
    }
    return count;
}

#ifndef ORVEL_MANAGED_TEST_ENGINE_MODE
std::vector<EngineString> AssemblyNames()
{
    std::vector<EngineString> names = {"OrvelEngine.dll", "", "OrvelTestSupport.dll"};
    std::string references = kManagedTestReferences;
    size_t start = 0;
    while (start <= references.size())
    {
        size_t end = references.find(',', start);
        if (end == std::string::npos)
            end = references.size();
        std::string reference = references.substr(start, end - start);
        if (!reference.empty() && reference != "OrvelEngine" && reference != "OrvelTestSupport")
            names.push_back(reference + ".dll");
        start = end + 1;
    }
    names.push_back(kManagedTestAssembly);
    return names;
}
#endif

}

#ifdef ORVEL_MANAGED_TEST_ENGINE_MODE
int main(int argc, char** argv)
{
    SetConsoleOutputHook(ConsoleToStandardError);
    // The end of the run checks that every finalizer ran: on a loaded machine they may take
    // longer than the player's quit allows.
    SetScriptingQuitFinalizerTimeout(kNoFinalizerTimeout);
    if (!StartTestEngine(kManagedTestEngineBundle))
    {
        std::fprintf(stderr, "The engine did not start on %s\n", kManagedTestEngineBundle);
        return 1;
    }
    MonoImage* testImage = FindTestEngineImage(kManagedTestAssembly);
    MonoClass* testAttribute = GetMonoManager().FindClassInLoadedAssemblies("TestAttribute", "OrvelTesting");
    if (testImage == nullptr || testAttribute == nullptr || RegisterManagedTests(testImage, testAttribute) == 0)
    {
        std::fprintf(stderr, "No managed tests found in %s\n", kManagedTestAssembly);
        StopTestEngine();
        return 1;
    }

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The run ends as the player's does: the application terminates (the player's clean-up and
    // the scripting runtime's shut-down) and the process returns from main.
    StopTestEngine();
    return result;
}
#else
int main(int argc, char** argv)
{
    SetConsoleOutputHook(ConsoleToStandardError);
    // The end of the run checks that every finalizer ran: on a loaded machine they may take
    // longer than the player's quit allows.
    SetScriptingQuitFinalizerTimeout(kNoFinalizerTimeout);
    const EngineString dataFolder = kManagedTestDataFolder;
    const EngineString managedFolder = JoinPath(dataFolder, "Managed");
    if (!InitializeScriptingRuntime({managedFolder}, managedFolder))
    {
        std::fprintf(stderr, "The scripting runtime did not start from %s\n", managedFolder.c_str());
        return 1;
    }
    InstallScriptBindings();
    SetCurrentDirectory(dataFolder);
    if (OrvelManagedTestHostPrepare != nullptr)
        OrvelManagedTestHostPrepare();

    static MonoManager manager;
    const std::vector<EngineString> names = AssemblyNames();
    manager.SetAssemblyNames(names);
    if (manager.ReloadAssembly() != kAssemblyLoadSucceeded)
    {
        std::fprintf(stderr, "The test assemblies did not load\n");
        return 1;
    }
    MonoImage* testImage = manager.GetScriptImage(int(names.size()) - 1);
    MonoClass* testAttribute = manager.FindClassInLoadedAssemblies("TestAttribute", "OrvelTesting");
    if (testImage == nullptr || testAttribute == nullptr || RegisterManagedTests(testImage, testAttribute) == 0)
    {
        std::fprintf(stderr, "No managed tests found in %s\n", kManagedTestAssembly);
        return 1;
    }

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The run ends as the player's does: the scripting runtime shuts down (the finalizers of
    // objects still alive run) and the process returns from main.
    CleanupScriptingRuntime();
    return result;
}
#endif
