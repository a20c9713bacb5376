// Start-up failures and the quit, each in a child process: the line printed and the exit code.
// Console output goes to standard output; the children send it to standard error, where the
// death-test matcher reads.
#include "Classes/EngineEntryPoints.h"
#include "Classes/UI/OrvelAppController.h"
#include "Platform/UIKit/UIApplication.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
    }
};

void ConsoleToStandardError()
{
    dup2(STDERR_FILENO, STDOUT_FILENO);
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
