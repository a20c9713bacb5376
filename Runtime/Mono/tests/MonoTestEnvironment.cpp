// The scripting tests' shared runtime, manager and temporary data folders.
#include "MonoTestEnvironment.h"

#include <gtest/gtest.h>
#include <mono/metadata/profiler.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/ScriptBindings/ScriptBindingsRegistry.h"

EngineString GetTestDataFolder()
{
    return ORVEL_TEST_DATA_DIR;
}

EngineString GetTestManagedFolder()
{
    return JoinPath(GetTestDataFolder(), "Managed");
}

static std::string s_StartOutput;

namespace {
// The program ends as the player's run does: a runtime the tests started shuts down, so the
// finalizers of the managed objects still alive release their native records, and the leak
// checker sees only what nothing released.
class ScriptingRuntimeEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (IsScriptingRuntimeRunning())
            CleanupScriptingRuntime();
    }
};

const ::testing::Environment* const s_RuntimeEnvironment =
    ::testing::AddGlobalTestEnvironment(new ScriptingRuntimeEnvironment);
}  // namespace

const std::string& GetTestRuntimeStartOutput()
{
    return s_StartOutput;
}

void StartTestScriptingRuntime()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    ConsoleCapture capture;
    const EngineString managed = GetTestManagedFolder();
    const bool running = InitializeScriptingRuntime({managed}, managed);
    InstallScriptBindings();
    s_StartOutput = capture.Get();
    ASSERT_TRUE(running) << s_StartOutput;
}

namespace {
thread_local int* t_CompiledCount = nullptr;

void CountCompiledMethod(MonoProfiler*, MonoMethod*, MonoJitInfo*)
{
    if (t_CompiledCount != nullptr)
        ++*t_CompiledCount;
}
}  // namespace

int CountMethodsCompiledDuring(const std::function<void()>& run)
{
    static const MonoProfilerHandle s_Profiler = [] {
        MonoProfilerHandle profiler = mono_profiler_create(nullptr);
        mono_profiler_set_jit_done_callback(profiler, CountCompiledMethod);
        return profiler;
    }();
    (void)s_Profiler;
    int compiled = 0;
    t_CompiledCount = &compiled;
    run();
    t_CompiledCount = nullptr;
    return compiled;
}

MonoManager& GetFixtureMonoManager()
{
    // Tests that make managers of their own replace this one while they run; a new one is
    // loaded when the current one is not it.
    static MonoManager* manager = nullptr;
    // Replaced managers stay reachable to the end (never destroyed: caches and scripts of
    // earlier tests may still name them).
    static std::vector<MonoManager*>* replaced = new std::vector<MonoManager*>();
    if (manager == nullptr || FindMonoManager() != manager)
    {
        if (manager != nullptr)
            replaced->push_back(manager);
        StartTestScriptingRuntime();
        ConsoleCapture capture;
        CurrentDirectoryScope directory(GetTestDataFolder());
        manager = new MonoManager();
        manager->SetAssemblyNames({"OrvelEngine.dll", "", "MonoTestFixtures.dll"});
        EXPECT_EQ(kAssemblyLoadSucceeded, manager->ReloadAssembly()) << capture.Get();
    }
    return *manager;
}

ScriptingClassPtr GetFixtureClass(const char* className, bool engine)
{
    return GetFixtureMonoManager().FindClassInLoadedAssemblies(className, engine ? "OrvelEngine" : "MonoTestFixtures");
}

TemporaryDataFolder::TemporaryDataFolder()
{
    const char* root = std::getenv("TMPDIR");
    char pattern[4096];
    std::snprintf(pattern, sizeof(pattern), "%s/orvel-mono-XXXXXX", root != nullptr && root[0] != '\0' ? root : "/tmp");
    const char* created = mkdtemp(pattern);
    m_Path = created != nullptr ? created : "";
    CreateDirectoryRecursive(JoinPath(m_Path, "Managed"));
}

TemporaryDataFolder::~TemporaryDataFolder()
{
    if (!m_Path.empty())
        DeleteFileOrDirectory(m_Path);
}

void TemporaryDataFolder::CopyAssembly(const std::string& name, const std::string& asName)
{
    // The assembly and, when there is one, its symbol file (stack traces need it).
    const std::string target = asName.empty() ? name : asName;
    for (const char* suffix : {"", ".mdb"})
    {
        std::ifstream source(JoinPath(GetTestManagedFolder(), name + suffix), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
        if (suffix[0] == '\0')
        {
            ASSERT_FALSE(bytes.empty()) << name;
        }
        if (!bytes.empty())
            WriteFile("Managed/" + target + suffix, bytes);
    }
}

void TemporaryDataFolder::WriteFile(const std::string& relativePath, const std::string& bytes)
{
    std::ofstream out(JoinPath(m_Path, relativePath), std::ios::binary);
    out << bytes;
}

CurrentDirectoryScope::CurrentDirectoryScope(const EngineString& folder) : m_Previous(GetCurrentDirectory())
{
    SetCurrentDirectory(folder);
}

CurrentDirectoryScope::~CurrentDirectoryScope()
{
    SetCurrentDirectory(m_Previous);
}
