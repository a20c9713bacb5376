// orvel-player running the game's bridge: a first level with two PlatformCommunicator objects
// starts the native services once (one analytics session, one report of the opening, the
// product settings read from the bundle's data folder), and neither the analytics key nor the
// settings file's other values reach the player's output.
#include "Plugins/tests/ServicesBundleTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The key is 20 characters long, and the test expects "keyLength":20 in the event log, so a key of
// another length needs that number changed too.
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
    // The first pass writes objects 30, 31 and 32, the second 40, 41 and 42: game object,
    // transform, behaviour. Both behaviours refer to script 20, so the level holds two instances
    // of one class under different object names.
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

class ServicesPlayerRunTest : public ServicesBundleTest {
protected:
    void SetUp() override
    {
        // The values are distinctive so that a search of the output can find them; the achievement
        // prefix and the key are the ones the test looks for.
        MakeBundle(std::string("AnalyticsKey = ") + kAnalyticsKey +
                       "\nStoreAppId = 987654321\nRatingPageUrl = https://store.example.invalid/r\n"
                       "WebPageUrl = https://example.invalid/\nAchievementIdPrefix = invalid.example.run.ach.\n"
                       "ReminderSoundName = reminder-chime-01.caf\n",
                   LevelWithTwoBridges());
    }
};

TEST_F(ServicesPlayerRunTest, TwoBridgesStartTheServicesOnceWithTheBundlesSettings)
{
    const std::string output = RunPlayer(3);

    const std::string events = ReadFile(m_Folder + "/device/Analytics/events.jsonl");
    // The event log and the player's output are streamed into the failure message, so a wrong
    // count shows what was logged instead.
    EXPECT_EQ(1, CountOf(events, "\"call\":\"startSession\",\"keyLength\":20")) << events << output;
    EXPECT_EQ(1, CountOf(events, "enableCrashReporting")) << events;
    // The whole file is compared, line end included, so a second report from the other bridge
    // would fail here just as a missing one would.
    EXPECT_EQ("{\"report\":\"appOpen\",\"storeAppId\":\"987654321\"}\n",
              ReadFile(m_Folder + "/device/Analytics/advertising.jsonl"));
    // The event log may record the key's length but not its text, so it is searched as well as the
    // output.
    EXPECT_EQ(std::string::npos, events.find(kAnalyticsKey));
    EXPECT_EQ(std::string::npos, output.find(kAnalyticsKey));
    EXPECT_EQ(std::string::npos, output.find("invalid.example.run.ach.")) << output;
}
}
