// Runtime additions: the socket-security flag and host name through the shim classes, managed
// text written unchanged, and the class-kind queries; and the collector set up to mark on the
// collecting thread alone, in a heap that starts large.
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/RuntimeAdditions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"


namespace {

class RuntimeAdditionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartTestScriptingRuntime();
        GetFixtureMonoManager();
        RegisterRuntimeAdditionInternalCalls();
        checks = GetFixtureClass("RuntimeAdditionChecks");
        ASSERT_NE(checks, nullptr);
    }
    ScriptingClassPtr checks = nullptr;
};

} // namespace

TEST_F(RuntimeAdditionTest, SocketSecurityFlagIsWhatTheEngineSet)
{
    SetSocketSecurityEnabled(false);
    EXPECT_FALSE(*static_cast<bool*>(mono_object_unbox(CallStaticMethodByName(checks, "SocketSecurity"))));
    SetSocketSecurityEnabled(true);
    EXPECT_TRUE(*static_cast<bool*>(mono_object_unbox(CallStaticMethodByName(checks, "SocketSecurity"))));
    SetSocketSecurityEnabled(false);
}

namespace {
/// A symbol of the collector, looked up in the runtime library itself; null when it has none.
void* CollectorSymbol(const char* name)
{
    Dl_info library;
    if (dladdr(reinterpret_cast<void*>(&mono_gc_collect), &library) == 0)
        return nullptr;
    void* runtime = dlopen(library.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (runtime == nullptr)
        return nullptr;
    void* symbol = dlsym(runtime, name);
    dlclose(runtime);  // the runtime stays loaded: the program links it
    return symbol;
}
} // namespace

TEST_F(RuntimeAdditionTest, TheCollectorMarksWithoutHelperThreads)
{
    mono_gc_collect(mono_gc_max_generation());
    // The collector's own flag.
    const int* parallel = static_cast<const int*>(CollectorSymbol("GC_parallel"));
    ASSERT_NE(parallel, nullptr);
    EXPECT_EQ(*parallel, 0);
}

// The heap starts large enough that a start does not collect its way up from 64 KB.
TEST_F(RuntimeAdditionTest, TheCollectorsHeapStartsAt8MB)
{
    auto heapSize = reinterpret_cast<size_t (*)()>(CollectorSymbol("GC_get_heap_size"));
    ASSERT_NE(heapSize, nullptr);
    EXPECT_GE(heapSize(), size_t(8) << 20);
}

TEST_F(RuntimeAdditionTest, HostNameIsANewMonoStringOnEveryCall)
{
    MonoObject* first = CallStaticMethodByName(checks, "HostName");
    MonoObject* second = CallStaticMethodByName(checks, "HostName");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(ConvertScriptingStringToUtf8(reinterpret_cast<MonoString*>(first)), "mono");
    EXPECT_EQ(ConvertScriptingStringToUtf8(reinterpret_cast<MonoString*>(second)), "mono");
}

TEST_F(RuntimeAdditionTest, LogWriterPrintsTextUnchanged)
{
    std::fflush(stdout);
    std::FILE* capture = std::tmpfile();
    ASSERT_NE(capture, nullptr);
    const int file = fileno(capture);
    const int saved = dup(STDOUT_FILENO);
    dup2(file, STDOUT_FILENO);
    void* arguments[1] = {CreateScriptingStringFromUtf8("count %d %s 100%\n")};
    CallStaticMethodByName(checks, "Log", arguments);
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);

    std::string text;
    char buffer[256];
    lseek(file, 0, SEEK_SET);
    ssize_t got;
    while ((got = read(file, buffer, sizeof(buffer))) > 0)
        text.append(buffer, size_t(got));
    std::fclose(capture);
    EXPECT_EQ(text, "count %d %s 100%\n");
}

TEST_F(RuntimeAdditionTest, ClassKindQueries)
{
    MonoClass* generic = static_cast<MonoClass*>(GetFixtureClass("GenericKind`1"));
    ASSERT_NE(generic, nullptr);
    MonoClass* parameter = mono_class_from_mono_type(mono_field_get_type(mono_class_get_field_from_name(generic, "value")));
    const struct {
        MonoClass* klass;
        bool abstract;
        bool interfaceOrParameter;
    } rows[] = {
        {static_cast<MonoClass*>(GetFixtureClass("AbstractKind")), true, false},
        {static_cast<MonoClass*>(GetFixtureClass("SealedKind")), false, false},
        {static_cast<MonoClass*>(GetFixtureClass("InterfaceKind")), true, true},
        {parameter, false, true},
        {checks, true, false},
    };
    for (const auto& row : rows)
    {
        ASSERT_NE(row.klass, nullptr);
        EXPECT_EQ(ClassIsAbstract(row.klass), row.abstract) << mono_class_get_name(row.klass);
        EXPECT_EQ(ClassIsInterfaceOrGenericParameter(row.klass), row.interfaceOrParameter) << mono_class_get_name(row.klass);
    }
}
