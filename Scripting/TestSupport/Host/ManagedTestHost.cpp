// Native host of the managed tests: starts the embedded runtime on the build tree's data
// folder, loads one test assembly through the scripting manager and registers one GoogleTest
// test per public method marked [OrvelTesting.Test]. A test passes when its method returns; a
// thrown exception fails it with the test's name, the exception's message and its location.
// Public methods marked [OrvelTesting.SetUp] and [OrvelTesting.TearDown] run before and after
// each test of their class, or of the whole assembly in a class marked [OrvelTesting.SetUpFixture].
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
// A test host whose native services keep records of their own defines this: it runs after each
// test (in engine mode once the first level has loaded again) and starts them over, as the next
// test would find them in a process of its own.
extern "C" void OrvelManagedTestHostAfterEachTest() __attribute__((weak));

namespace {

// Start-up chatter goes to the error stream: the standard output carries the test list.
int ConsoleToStandardError(ConsoleType, const char* format, va_list args)
{
    std::vfprintf(stderr, format, args);
    return 0;
}

/// The methods of a test class the host runs around each of its tests.
struct ManagedFixtureMethods {
    std::vector<MonoMethod*> setUp;
    std::vector<MonoMethod*> tearDown;
};

class ManagedTest : public ::testing::Test {
public:
    ManagedTest(MonoClass* klass, MonoMethod* method, ManagedFixtureMethods fixture, std::string name)
        : m_Class(klass), m_Method(method), m_Fixture(std::move(fixture)), m_Name(std::move(name))
    {
    }

    void TestBody() override
    {
        MonoObject* target = nullptr;
        if (NeedsObject())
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
        bool setUp = true;
        for (MonoMethod* method : m_Fixture.setUp)
            if (setUp)
                setUp = Invoke(method, target, "set-up threw");
        if (setUp)
            Invoke(m_Method, target, "failed");
        for (MonoMethod* method : m_Fixture.tearDown)
            Invoke(method, target, "tear-down threw");
    }
    // The next test of a whole run starts where a test run alone starts.
    void TearDown() override
    {
#ifdef ORVEL_MANAGED_TEST_ENGINE_MODE
        if (!ResetTestEngine())
            ADD_FAILURE() << "The first level did not load again after " << m_Name;
#endif
        if (OrvelManagedTestHostAfterEachTest != nullptr)
            OrvelManagedTestHostAfterEachTest();
    }

private:
    bool NeedsObject() const
    {
        bool instance = mono_signature_is_instance(mono_method_signature(m_Method));
        for (const std::vector<MonoMethod*>* methods : {&m_Fixture.setUp, &m_Fixture.tearDown})
            for (MonoMethod* method : *methods)
                instance = instance || mono_signature_is_instance(mono_method_signature(method));
        return instance;
    }

    /// Whether the method returned; a throw is reported as the test's failure.
    bool Invoke(MonoMethod* method, MonoObject* target, const char* what)
    {
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, mono_signature_is_instance(mono_method_signature(method)) ? target : nullptr,
                            nullptr, &exception);
        if (exception != nullptr)
            Report(exception, what);
        return exception == nullptr;
    }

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
    ManagedFixtureMethods m_Fixture;
    std::string m_Name;
};

/// A public method without parameters that carries the attribute (null matches none).
bool IsMarkedMethod(MonoMethod* method, MonoClass* attribute)
{
    if (attribute == nullptr)
        return false;
    const uint32_t flags = mono_method_get_flags(method, nullptr);
    if ((flags & MONO_METHOD_ATTR_ACCESS_MASK) != MONO_METHOD_ATTR_PUBLIC)
        return false;
    MonoMethodSignature* signature = mono_method_signature(method);
    return signature != nullptr && mono_signature_get_param_count(signature) == 0 &&
           ScriptingMethodHasAttribute(method, attribute);
}

/// OrvelTesting's attributes that mark tests and the methods run around them.
struct ManagedTestAttributes {
    MonoClass* test;
    MonoClass* setUp;
    MonoClass* tearDown;
    MonoClass* setUpFixture;
};

ManagedTestAttributes FindManagedTestAttributes(MonoManager& manager)
{
    return ManagedTestAttributes{manager.FindClassInLoadedAssemblies("TestAttribute", "OrvelTesting"),
                                 manager.FindClassInLoadedAssemblies("SetUpAttribute", "OrvelTesting"),
                                 manager.FindClassInLoadedAssemblies("TearDownAttribute", "OrvelTesting"),
                                 manager.FindClassInLoadedAssemblies("SetUpFixtureAttribute", "OrvelTesting")};
}

/// The class's set-up and tear-down methods, a base class's before the class's own.
ManagedFixtureMethods FixtureMethodsOf(MonoClass* klass, const ManagedTestAttributes& attributes)
{
    ManagedFixtureMethods fixture;
    if (klass == nullptr)
        return fixture;
    fixture = FixtureMethodsOf(mono_class_get_parent(klass), attributes);
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (IsMarkedMethod(method, attributes.setUp))
            fixture.setUp.push_back(method);
        if (IsMarkedMethod(method, attributes.tearDown))
            fixture.tearDown.push_back(method);
    }
    return fixture;
}

/// Every class of the image, in table order.
template <class Visit>
void ForEachClass(MonoImage* image, Visit visit)
{
    const MonoTableInfo* types = mono_image_get_table_info(image, MONO_TABLE_TYPEDEF);
    const int rows = mono_table_info_get_rows(types);
    for (int row = 1; row < rows; ++row)
        if (MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | uint32_t(row + 1)))
            visit(klass);
}

int RegisterManagedTests(MonoImage* image, const ManagedTestAttributes& attributes)
{
    // The assembly's own set-up fixtures wrap every test of it.
    ManagedFixtureMethods assemblyFixture;
    ForEachClass(image, [&](MonoClass* klass) {
        if (!ScriptingClassHasAttribute(klass, attributes.setUpFixture))
            return;
        const ManagedFixtureMethods methods = FixtureMethodsOf(klass, attributes);
        assemblyFixture.setUp.insert(assemblyFixture.setUp.end(), methods.setUp.begin(), methods.setUp.end());
        assemblyFixture.tearDown.insert(assemblyFixture.tearDown.end(), methods.tearDown.begin(), methods.tearDown.end());
    });
    int count = 0;
    ForEachClass(image, [&](MonoClass* klass) {
        std::string suite = GetScriptingClassName(klass);
        ManagedFixtureMethods fixture = FixtureMethodsOf(klass, attributes);
        fixture.setUp.insert(fixture.setUp.begin(), assemblyFixture.setUp.begin(), assemblyFixture.setUp.end());
        fixture.tearDown.insert(fixture.tearDown.end(), assemblyFixture.tearDown.begin(), assemblyFixture.tearDown.end());
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            if (!IsMarkedMethod(method, attributes.test))
                continue;
            std::string name = mono_method_get_name(method);
            std::string fullName = suite + "." + name;
            ::testing::RegisterTest(suite.c_str(), name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                                    [klass, method, fixture, fullName]() -> ::testing::Test* {
                                        return new ManagedTest(klass, method, fixture, fullName);
                                    });
            ++count;
        }
    });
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
    const ManagedTestAttributes attributes = FindManagedTestAttributes(GetMonoManager());
    if (testImage == nullptr || attributes.test == nullptr || RegisterManagedTests(testImage, attributes) == 0)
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
    const ManagedTestAttributes attributes = FindManagedTestAttributes(manager);
    if (testImage == nullptr || attributes.test == nullptr || RegisterManagedTests(testImage, attributes) == 0)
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
