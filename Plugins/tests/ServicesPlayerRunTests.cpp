// orvel-player running the game's bridge: a first level with two PlatformCommunicator objects
// starts the native services once (one analytics session, one report of the opening, the
// product settings read from the bundle's data folder), and neither the analytics key nor the
// settings file's other values reach the player's output.
#include "Runtime/Core/Files/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const char* const kAnalyticsKey = "PLAYER-RUN-KEY-00001";

std::string LevelWithTwoBridges()
{
    std::string level = R"(file "mainData"
object 1 PlayerSettings
object 2 InputManager
object 3 BuildSettings
  levels = ["Scenes/Bridge"]
object 4 QualitySettings
object 5 TimeManager
object 6 GraphicsSettings
object 7 ResourceManager
object 8 TagManager
object 9 MonoManager
  m_AssemblyNames = ["OrvelEngine.dll", "", "Game.dll"]
  m_Scripts = [ref(20)]
object 20 MonoScript
  m_Name = "PlatformCommunicator"
  m_ClassName = "PlatformCommunicator"
  m_Namespace = ""
  m_AssemblyName = "Game.dll"
)";
    const char* const names[] = {"PlatformCommunicator", "SecondBridge"};
    for (int i = 0; i < 2; ++i) {
        const int object = 30 + 10 * i;
        level += "object " + std::to_string(object) + " GameObject\n  m_Name = \"" + names[i] +
                 "\"\n  m_IsActive = true\n  m_Component = [{first: 4, second: ref(" + std::to_string(object + 1) +
                 ")}, {first: 114, second: ref(" + std::to_string(object + 2) + ")}]\n";
        level += "object " + std::to_string(object + 1) + " Transform\n  m_GameObject = ref(" + std::to_string(object) + ")\n";
        level += "object " + std::to_string(object + 2) + " MonoBehaviour\n  m_GameObject = ref(" + std::to_string(object) +
                 ")\n  m_Enabled = true\n  m_Script = ref(20)\n";
    }
    return level;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class ServicesPlayerRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "orvel-services-run-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
        m_Folder = pattern;
        const std::string bundle = m_Folder + "/bundle";
        ASSERT_TRUE(CreateDirectoryRecursive(bundle + "/Data"));
        for (const char* folder : {"/Data/Managed", "/Data/lib"})
            ASSERT_EQ(0, symlink((std::string(ORVEL_BUILD_BUNDLE_DIR) + folder).c_str(), (bundle + folder).c_str()));
        std::ofstream(bundle + "/Data/ProductSettings.txt")
            << "AnalyticsKey = " << kAnalyticsKey << "\nStoreAppId = 987654321\nRatingPageUrl = https://store.example.invalid/r\n"
            << "WebPageUrl = https://example.invalid/\nAchievementIdPrefix = invalid.example.run.ach.\n"
            << "ReminderSoundName = reminder-chime-01.caf\n";
        std::ofstream(m_Folder + "/scene.txt") << LevelWithTwoBridges();
        const std::string command = "'" + std::string(ORVEL_DATABUILDER_PATH) + "' '" + m_Folder + "/scene.txt' '" +
                                    bundle + "/Data' >'" + m_Folder + "/builder.out' 2>&1";
        ASSERT_EQ(0, std::system(command.c_str())) << ReadFile(m_Folder + "/builder.out");
    }
    void TearDown() override { DeleteFileOrDirectory(m_Folder); }

    std::string m_Folder;
};

TEST_F(ServicesPlayerRunTest, TwoBridgesStartTheServicesOnceWithTheBundlesSettings)
{
    const std::string out = m_Folder + "/player.out";
    const std::string command = "ORVEL_DEVICE_ROOT='" + m_Folder + "/device' ORVEL_BUNDLE_PATH='" + m_Folder +
                                "/bundle' '" + ORVEL_PLAYER_PATH + "' -batchmode -frames 3 >'" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = ReadFile(out);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(0, WEXITSTATUS(status)) << output;

    const std::string events = ReadFile(m_Folder + "/device/Analytics/events.jsonl");
    EXPECT_EQ(1, CountOf(events, "\"call\":\"startSession\",\"keyLength\":20")) << events << output;
    EXPECT_EQ(1, CountOf(events, "enableCrashReporting")) << events;
    EXPECT_EQ("{\"report\":\"appOpen\",\"storeAppId\":\"987654321\"}\n",
              ReadFile(m_Folder + "/device/Analytics/advertising.jsonl"));
    EXPECT_EQ(std::string::npos, events.find(kAnalyticsKey));
    EXPECT_EQ(std::string::npos, output.find(kAnalyticsKey));
    EXPECT_EQ(std::string::npos, output.find("invalid.example.run.ach.")) << output;
}
}
