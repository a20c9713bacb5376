// orvel-player running scripts that use the application services: preferences written in one
// run are read in the next and deleted for the one after, a quit cancelled in its frame keeps
// the player running while a later quit ends it with status 0 after that frame, the game clock
// follows the simulated display clock, and the application queries answer as a player does,
// refuse screenshot names outside the Documents folder and hand every log entry to the
// script's log callback with its type and trace; displays answer for the published screens only.
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A first data file whose one level holds one game object with the named script component.
std::string LevelWithScript(const std::string& scriptClass)
{
    return R"(file "mainData"
object 1 PlayerSettings
object 2 InputManager
object 3 BuildSettings
  levels = ["Scenes/Services"]
object 4 QualitySettings
object 5 TimeManager
object 6 GraphicsSettings
object 7 ResourceManager
object 8 TagManager
object 9 MonoManager
  m_AssemblyNames = ["OrvelEngine.dll", "", "PlayerTestScripts.dll"]
  m_Scripts = [ref(20)]
object 20 MonoScript
  m_Name = ")" + scriptClass + R"("
  m_ClassName = ")" + scriptClass + R"("
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 30 GameObject
  m_Name = "Services"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 114, second: ref(32)}]
object 31 Transform
  m_GameObject = ref(30)
object 32 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(20)
)";
}

// A bundle of the build's assemblies and a level with the script; runs share one device root.
class ScriptingServicesPlayerTest : public BuiltBundleTest {
protected:
    void TearDown() override
    {
        DeleteFileOrDirectory(DeviceRoot());
        BuiltBundleTest::TearDown();
    }

    std::string DeviceRoot() const { return m_Folder + "/device"; }

    void MakeBundle(const std::string& scriptClass)
    {
        BuiltBundleTest::MakeBundle(nullptr);
        const BuilderRun built = RunBuilder(LevelWithScript(scriptClass));
        ASSERT_EQ(0, built.exitCode) << built.out;
    }

    PlayerRun Run(const std::string& arguments)
    {
        const std::string out = m_Folder + "/player.out";
        const std::string command = "ORVEL_DEVICE_ROOT='" + DeviceRoot() + "' ORVEL_BUNDLE_PATH='" + BundleFolder() +
                                    "' '" + ORVEL_PLAYER_PATH + "' " + arguments + " >'" + out + "' 2>&1";
        return RunCapturingOutput(command, out);
    }
};

TEST_F(ScriptingServicesPlayerTest, PreferencesWrittenInOneRunAreReadInTheNext)
{
    MakeBundle("PreferencesScript");
    const std::vector<std::vector<std::string>> expected = {
        {"read -1 -1.00 7 none dflt False", "written"},
        // "a@b" and "a_b" name one entry; a float entry reads as the default through GetInt.
        {"read 5 0.50 7 text dflt True", "deleted False False"},
        {"read -1 -1.00 7 none dflt False", "written"}};
    for (size_t run = 0; run < expected.size(); ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        PlayerRun played = Run("-batchmode -frames 3");
        EXPECT_EQ(0, played.exitCode) << played.out;
        EXPECT_EQ(expected[run], TraceOf(played.out, "prefs")) << played.out;
    }
}

// What a script stores as the quit disables and destroys it (after the quit's message) is
// written with the rest: each run reads the counts of the runs before it.
TEST_F(ScriptingServicesPlayerTest, WhatScriptsStoreWhileTheQuitDestroysThemIsKept)
{
    MakeBundle("QuitSavingScript");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        PlayerRun played = Run("-batchmode -frames 3");
        EXPECT_EQ(0, played.exitCode) << played.out;
        const std::string counts = std::to_string(run);
        EXPECT_EQ((std::vector<std::string>{"read " + counts + " " + counts + " " + counts, "quit", "disabled",
                                            "destroyed"}),
                  TraceOf(played.out, "saved"))
            << played.out;
    }
}

// The application resigns, goes to the background and comes back: scripts hear one pause and
// one resume, whatever number of system events led there.
TEST_F(ScriptingServicesPlayerTest, ScriptsHearOnePauseMessagePerChangeOfThePauseState)
{
    MakeBundle("PauseCountingScript");
    PlayerRun played = Run("-batchmode -frames 12 -lifecycle resign@4,background@5,foreground@7,active@8");
    EXPECT_EQ(0, played.exitCode) << played.out;
    EXPECT_EQ((std::vector<std::string>{"True", "False"}), TraceOf(played.out, "pause")) << played.out;
}

// Game time of frame k >= 3 is 0.02 + (2k - 5) / 60 on the simulated 60 Hz display at 30 frames a
// second (see the player start-up tests).
TEST_F(ScriptingServicesPlayerTest, AQuitCancelledInItsFrameKeepsRunningAndALaterQuitEndsAfterItsFrame)
{
    MakeBundle("QuittingScript");
    PlayerRun played = Run("-batchmode -frames 20");
    EXPECT_EQ(0, played.exitCode) << played.out;
    const std::vector<std::string> trace = TraceOf(played.out, "quit");
    ASSERT_EQ(5u, trace.size()) << played.out;
    EXPECT_EQ("frame 3 time 0.037 delta 0.017", trace[2]) << played.out;
    EXPECT_EQ("frame 4 time 0.070 delta 0.033", trace[3]) << played.out;
    EXPECT_EQ("OnApplicationQuit", trace[4]) << played.out;
}

TEST_F(ScriptingServicesPlayerTest, ApplicationQueriesAnswerAsAPlayerAndEveryEntryReachesTheLogCallback)
{
    MakeBundle("ApplicationQueriesScript");
    PlayerRun played = Run("-batchmode -frames 4");
    EXPECT_EQ(0, played.exitCode) << played.out;
    const std::vector<std::string> trace = TraceOf(played.out, "app");
    auto has = [&](const std::string& line) {
        for (const std::string& entry : trace)
            if (entry == line)
                return true;
        return false;
    };
    auto hasPrefix = [&](const std::string& prefix) {
        for (const std::string& entry : trace)
            if (entry.compare(0, prefix.size(), prefix) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(has("platform IPhonePlayer player True editor False web False")) << played.out;
    EXPECT_TRUE(has("levels 1 loaded 0")) << played.out;
    EXPECT_TRUE(has("progress 0 1 0 1")) << played.out;
    EXPECT_TRUE(has("unknown level gives null True")) << played.out;
    EXPECT_TRUE(has("authorization True 0")) << played.out;
    EXPECT_TRUE(has("documents True")) << played.out;
    // The published list holds the main screen; a handle not in it answers zeros.
    EXPECT_TRUE(has("displays 1 main 640x1136 rendering 640x1136")) << played.out;
    EXPECT_TRUE(has("unknown display 0x0")) << played.out;
    EXPECT_TRUE(hasPrefix("log Error GetDisplaySystemResolution: no display is connected for screen")) << played.out;
    // The unknown level's error, the refused screenshot names, the external call and the
    // script's warning reach the callback with their types.
    EXPECT_TRUE(hasPrefix("log Error Level 'nope' (-1) couldn't be loaded")) << played.out;
    EXPECT_TRUE(hasPrefix("log Error Screenshot file name '../outside.png' must name a file inside the Documents folder"))
        << played.out;
    EXPECT_TRUE(hasPrefix("log Error Screenshot file name '/outside.png' must name a file inside the Documents folder"))
        << played.out;
    EXPECT_TRUE(hasPrefix("log Log External Call: f(1, \"a\"); | ")) << played.out;
    EXPECT_TRUE(hasPrefix("log Warning a script warning | OrvelEngine.Debug:Internal_Log(")) << played.out;
    // The exception of the second Update, with the frame it was thrown in.
    EXPECT_TRUE(hasPrefix("log Exception InvalidOperationException: update failed | "
                          "PlayerTestScripts.ApplicationQueriesScript.Update () (at "))
        << played.out;
    const std::string thrownAt = "ServiceTestScripts.cs:";
    bool locatedThrow = false;
    for (const std::string& entry : trace)
        if (entry.find("update failed") != std::string::npos && entry.find(thrownAt) != std::string::npos)
            locatedThrow = true;
    EXPECT_TRUE(locatedThrow) << played.out;
}

}  // namespace
