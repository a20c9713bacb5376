// Start-ups, each in a child process: the line printed and the exit code of a failure and of the
// quit, and the order in which the start-up's helper thread runs managed code. Console output goes
// to standard output; the children send it to standard error, where the death-test matcher reads.
#include "Classes/EngineEntryPoints.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrvelAppController.h"
#include "Platform/UIKit/UIApplication.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStartupWarmUp.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"

#include <gtest/gtest.h>
#include <mono/metadata/profiler.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace {
const char* const kBundle = ORVEL_TEST_BUNDLE_DIR;

class StartupFailureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        setenv("ORVEL_BUNDLE_PATH", kBundle, 1);
        // The children's device folders (preferences, the shader cache) go to a folder of the
        // test's own, not into the user's home. A child runs the set-up again and finds it in
        // the environment it inherited; the parent makes it and removes it.
        if (std::getenv(kOwnRootVariable) != nullptr)
            return;
        m_Root = testing::TempDir() + "orvel-startup-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(&m_Root[0]));
        setenv(kOwnRootVariable, m_Root.c_str(), 1);
        setenv("ORVEL_DEVICE_ROOT", m_Root.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_Root.empty())
            return;
        unsetenv("ORVEL_DEVICE_ROOT");
        unsetenv(kOwnRootVariable);
        DeleteFileOrDirectory(m_Root);
    }

    static constexpr const char* kOwnRootVariable = "ORVEL_STARTUP_TEST_DEVICE_ROOT";
    std::string m_Root;
};

void ConsoleToStandardError()
{
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

// Methods the runtime compiled (so ran for the first time) on the start-up's helper thread and,
// once the runtime's own start is over, on the engine's and the scripts' threads; the runtime's
// finalizer thread, which may run beside any thread, is left out.
std::atomic<int> s_HelperCompiles{0};
std::atomic<int> s_OtherCompiles{0};
std::atomic<bool> s_HelperCompiledAfterOthers{false};

void RecordCompile(MonoProfiler*, MonoMethod*, MonoJitInfo*)
{
    char thread[16] = "";
    pthread_getname_np(pthread_self(), thread, sizeof thread);
    if (std::strcmp(thread, "OrvelWarmUp") == 0) {
        ++s_HelperCompiles;
        if (s_OtherCompiles.load() > 0)
            s_HelperCompiledAfterOthers = true;
    } else if (std::strcmp(thread, "Finalizer") != 0 && IsScriptingRuntimeRunning() && s_OtherCompiles++ == 0) {
        // The worst moment for a held helper to go on: as the first other managed code runs.
        ReleaseScriptingStartupWarmUpForTests();
    }
}

// Launches the application as UIApplicationMain does, without running its loop.
OrvelAppController* Launch(const PlatformOptions& options)
{
    ConsoleToStandardError();
    UIApplication* application = UIApplication::CreateSharedApplication(options);
    OrvelAppController* controller = new OrvelAppController();
    application->setDelegate(controller);
    application->Launch(UIApplicationLaunchOptions());
    return controller;
}

TEST_F(StartupFailureTest, ScriptingRuntimeThatCannotStart)
{
    // The runtime starts once per process: a second start is refused.
    EXPECT_EXIT(
        {
            ConsoleToStandardError();
            std::string managed = std::string(kBundle) + "/Data/Managed";
            InitializeScriptingRuntime(std::vector<std::string>(1, managed), managed);
            InitPlayerNoGraphics(kBundle);
        },
        testing::ExitedWithCode(1), "\n   mono intialization failed\n");
}

TEST_F(StartupFailureTest, EngineThatCannotStartWithoutGraphics)
{
    EXPECT_EXIT(
        {
            ConsoleToStandardError();
            SetPlayerStartupStageFailsForTests(kStageEngineNoGraphics, true);
            InitPlayerNoGraphics(kBundle);
        },
        testing::ExitedWithCode(1), "\n   engine intialization failed\n");
}

TEST_F(StartupFailureTest, GpuWithoutOpenGLES)
{
    EXPECT_EXIT(
        {
            PlatformOptions options;
            options.maxGles = 0;
            Launch(options)->startOrvel(UIApplication::sharedApplication());
        },
        testing::ExitedWithCode(1), "Requesting Resolution: 640x1136\n   gfx device intialization failed\n");
}

TEST_F(StartupFailureTest, EngineGraphicsThatCannotStart)
{
    EXPECT_EXIT(
        {
            SetPlayerStartupStageFailsForTests(kStageEngineGraphics, true);
            Launch(PlatformOptions())->startOrvel(UIApplication::sharedApplication());
        },
        testing::ExitedWithCode(1), "\n   gfx intialization failed\n");
}

// The helper's class constructors must not run while another thread runs managed code that needs
// them: a thread waiting for a constructor the helper ran, while the helper waited for a lock that
// thread held, hung a start. Held back until other managed code runs (or the start waits for it),
// the helper still runs all of its code first.
TEST_F(StartupFailureTest, TheStartupHelperThreadsManagedCodeRunsBeforeAnyOtherThreads)
{
    EXPECT_EXIT(
        {
            mono_profiler_set_jit_done_callback(mono_profiler_create(nullptr), RecordCompile);
            HoldScriptingStartupWarmUpForTests();
            Launch(PlatformOptions())->startOrvel(UIApplication::sharedApplication());
            std::fprintf(stderr, "compiled: %d by the helper, %d by others; by the helper after others: %s\n",
                         s_HelperCompiles.load(), s_OtherCompiles.load(), s_HelperCompiledAfterOthers ? "yes" : "no");
            // The run ends as a quit does, which cleans the engine up and ends the process with 0.
            GetInputManager().SetShouldQuit(true);
            RunPlayerFrame();
            std::exit(4);
        },
        testing::ExitedWithCode(0), "compiled: [1-9][0-9]* by the helper, [1-9][0-9]* by others; by the helper after others: no\n");
}

// The launch makes the keyboard delegate, so that it follows the keyboard's notifications before
// any script asks for a keyboard.
TEST_F(StartupFailureTest, TheLaunchMakesTheKeyboardDelegate)
{
    EXPECT_EXIT(
        {
            Launch(PlatformOptions());
            std::exit(KeyboardDelegate::ExistingInstance() != nullptr ? 0 : 5);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(StartupFailureTest, QuitRequestAfterAFrameExitsWithZero)
{
    EXPECT_EXIT(
        {
            Launch(PlatformOptions())->startOrvel(UIApplication::sharedApplication());
            if (GetPlayerLoopFrameCount() == 0)
                std::exit(3);
            GetInputManager().SetShouldQuit(true);
            RunPlayerFrame();
            std::exit(4);
        },
        testing::ExitedWithCode(0), "");
}
}
