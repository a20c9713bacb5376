// orvel-player run headless: a bundle without "mainData" stops with its line, a first data file
// without player settings prints the loading error, and the build's own bundle loads its first
// level, runs its frames and quits cleanly.
#include "Runtime/Core/Files/FileSystem.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Runtime/Player/tests/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
struct PlayerRun {
    int exitCode = -1;
    std::string out;
};

// Runs the player on the bundle for a few frames; standard output and error together.
PlayerRun RunPlayer(const std::string& bundle)
{
    std::string base = testing::TempDir() + "orvel-startup-" + std::to_string(getpid());
    std::string out = base + ".out";
    std::string command = "ORVEL_DEVICE_ROOT='" + base + ".device' ORVEL_BUNDLE_PATH='" + bundle + "' '" +
                          ORVEL_PLAYER_PATH + "' -frames 4 >'" + out + "' 2>&1";
    int status = std::system(command.c_str());
    PlayerRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream file(out);
    std::stringstream text;
    text << file.rdbuf();
    run.out = text.str();
    std::remove(out.c_str());
    DeleteFileOrDirectory(base + ".device");
    return run;
}

// A bundle folder whose Data folder holds the build's managed assemblies and, when given, a
// "mainData" built from the description.
class PlayerStartupTest : public SettingsTest {
protected:
    std::string MakeBundle(const char* objects)
    {
        std::string bundle = m_Folder + "/bundle";
        CreateDirectoryRecursive(bundle + "/Data");
        EXPECT_EQ(0, symlink((std::string(ORVEL_BUILD_BUNDLE_DIR) + "/Data/Managed").c_str(),
                             (bundle + "/Data/Managed").c_str()));
        if (objects != nullptr) {
            SceneDescription description;
            std::string error;
            EXPECT_TRUE(ParseSceneDescription(std::string("file \"mainData\"\n") + objects, description, error))
                << error;
            DataBuilder builder;
            EXPECT_TRUE(builder.Build(description, bundle + "/Data")) << builder.GetError();
        }
        return bundle;
    }
};

TEST_F(PlayerStartupTest, ABundleWithoutMainDataQuits)
{
    PlayerRun run = RunPlayer(MakeBundle(nullptr));
    EXPECT_EQ(1, run.exitCode);
    EXPECT_NE(std::string::npos, run.out.find("No mainData file was found, quitting player!\n   engine intialization "
                                              "failed\n"))
        << run.out;
}

TEST_F(PlayerStartupTest, AFirstFileWithoutPlayerSettingsPrintsTheLoadingError)
{
    PlayerRun run = RunPlayer(MakeBundle("object 1 InputManager\nobject 2 BuildSettings\n"));
    EXPECT_EQ(1, run.exitCode);
    EXPECT_NE(std::string::npos, run.out.find("PlayerInitEngineNoGraphics settings: Could..... not preload global "
                                              "game manager #0   i=0\n   engine intialization failed\n"))
        << run.out;
}

TEST_F(PlayerStartupTest, TheBuildsBundleLoadsItsFirstLevelAndRunsFrames)
{
    PlayerRun run = RunPlayer(ORVEL_BUILD_BUNDLE_DIR);
    EXPECT_EQ(0, run.exitCode) << run.out;
    size_t engine = run.out.find("Initialize engine version: ");
    size_t quit = run.out.find("-> applicationWillTerminate()");
    EXPECT_NE(std::string::npos, engine) << run.out;
    EXPECT_LT(engine, quit) << run.out;
    // Every manager the data can hold comes from it; the delayed-call manager has no fields and
    // is made from code.
    const std::string made = "creating from code ";
    for (size_t at = run.out.find(made); at != std::string::npos; at = run.out.find(made, at + 1))
        EXPECT_EQ(98, std::atoi(run.out.c_str() + at + made.size())) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("rror")) << run.out;
}
}
