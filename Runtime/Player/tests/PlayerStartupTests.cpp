// orvel-player run headless: a bundle without "mainData" stops with its line, a first data file
// without player settings prints the loading error, the build's own bundle loads its first
// level, runs its frames and quits cleanly, and script components of a built level get their
// messages in the player loop.
#include "Runtime/Core/Files/FileSystem.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Runtime/Player/tests/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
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

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A bundle folder whose Data folder holds the build's managed assemblies and the runtime's
// native library and, when given, a "mainData" built from the description.
class PlayerStartupTest : public SettingsTest {
protected:
    std::string MakeBundle(const char* objects)
    {
        std::string bundle = m_Folder + "/bundle";
        CreateDirectoryRecursive(bundle + "/Data");
        for (const char* folder : {"/Data/Managed", "/Data/lib"})
            EXPECT_EQ(0, symlink((std::string(ORVEL_BUILD_BUNDLE_DIR) + folder).c_str(), (bundle + folder).c_str()));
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
    // The scripting manager loaded the engine assembly and found every class and method it
    // looks up by name.
    EXPECT_NE(std::string::npos, run.out.find("Managed/OrvelEngine.dll into Orvel Child Domain")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("Unable to find")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("couldn't be found")) << run.out;
}

// The "trace <label> ..." lines of one script, in order, without the label.
std::vector<std::string> TraceOf(const std::string& out, const std::string& label)
{
    std::vector<std::string> lines;
    const std::string prefix = "trace " + label + " ";
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

TEST_F(PlayerStartupTest, ScriptComponentsOfTheFirstLevelRunInThePlayerLoop)
{
    PlayerRun run = RunPlayer(MakeBundle(R"(
object 1 PlayerSettings
object 2 InputManager
object 3 BuildSettings
  levels = ["Scenes/Scripted"]
object 4 QualitySettings
object 5 TimeManager
object 6 GraphicsSettings
object 7 ResourceManager
object 8 TagManager
object 9 MonoManager
  m_AssemblyNames = ["OrvelEngine.dll", "", "PlayerTestScripts.dll"]
  m_Scripts = [ref(20), ref(21), ref(22)]
object 20 MonoScript
  m_Name = "EnabledScript"
  m_ClassName = "EnabledScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 21 MonoScript
  m_Name = "DisabledScript"
  m_ClassName = "DisabledScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 22 MonoScript
  m_Name = "ThrowingAwakeScript"
  m_ClassName = "ThrowingAwakeScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 30 GameObject
  m_Name = "Scripted"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 114, second: ref(32)}, {first: 114, second: ref(33)}, {first: 114, second: ref(34)}]
object 31 Transform
  m_GameObject = ref(30)
object 32 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(20)
object 33 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = false
  m_Script = ref(21)
object 34 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(22)
)"));
    EXPECT_EQ(0, run.exitCode) << run.out;

    // The enabled script: its start-up messages once, then each frame's passes in order.
    std::vector<std::string> enabled = TraceOf(run.out, "enabled");
    ASSERT_GE(enabled.size(), 6u) << run.out;
    EXPECT_EQ((std::vector<std::string>{"Awake", "OnEnable", "Start 1.25"}),
              std::vector<std::string>(enabled.begin(), enabled.begin() + 3))
        << run.out;
    int fixedUpdates = 0, updates = 0, lateUpdates = 0;
    for (size_t i = 3; i < enabled.size(); ++i) {
        const std::string& call = enabled[i];
        if (call == "FixedUpdate") {
            ++fixedUpdates;
        } else if (call == "Update") {
            ++updates;
            EXPECT_LT(0, fixedUpdates) << "a fixed step comes before the first Update\n" << run.out;
        } else if (call == "LateUpdate") {
            ++lateUpdates;
            EXPECT_EQ(updates, lateUpdates) << "each Update is followed by one LateUpdate\n" << run.out;
        } else {
            ADD_FAILURE() << "unexpected call " << call << "\n" << run.out;
        }
    }
    // One Update and one LateUpdate per frame, for every frame the player ran.
    EXPECT_LE(4, updates) << run.out;
    EXPECT_EQ(updates, lateUpdates) << run.out;

    // Loaded disabled: Awake only. An Awake that throws disables its behaviour, with the
    // exception logged.
    EXPECT_EQ(std::vector<std::string>{"Awake"}, TraceOf(run.out, "disabled")) << run.out;
    EXPECT_EQ(std::vector<std::string>{"Awake"}, TraceOf(run.out, "throwing")) << run.out;
    EXPECT_EQ(1u, CountOf(run.out, "InvalidOperationException: awake failed")) << run.out;
    // The scripting manager found every class and method it looks up.
    EXPECT_EQ(std::string::npos, run.out.find("Unable to find")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("couldn't be found")) << run.out;
}
}
