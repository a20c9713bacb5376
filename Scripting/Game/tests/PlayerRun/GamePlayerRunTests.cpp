// orvel-player running the game's start-up on a bundle of the test's own: the bootstrap shows
// screen 0 at the end of the first frame in which the screens level's ready object exists, at
// 60 frames a second, and two runs on one device root count sessions 1 and 2, with the first
// run's first-run text, default volumes and a kept score read back on the second.
#include "Plugins/tests/ServicesBundleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {
std::string MonoScript(int object, const char* className, const char* nameSpace, const char* assembly)
{
    return "object " + std::to_string(object) + " MonoScript\n  m_Name = \"" + className + "\"\n  m_ClassName = \"" +
           className + "\"\n  m_Namespace = \"" + nameSpace + "\"\n  m_AssemblyName = \"" + assembly + "\"\n";
}

std::string Behaviour(int object, int gameObject, int script, bool enabled)
{
    return "object " + std::to_string(object) + " MonoBehaviour\n  m_GameObject = ref(" + std::to_string(gameObject) +
           ")\n  m_Enabled = " + (enabled ? "true" : "false") + "\n  m_Script = ref(" + std::to_string(script) + ")\n";
}

// The first scene: the bootstrap's object with the progress store, the bootstrap, the slot-0
// screen (disabled) and the probes; the screens level holds only its ready object.
std::string StartupBundle()
{
    std::string text = R"(file "mainData"
object 1 PlayerSettings
object 2 InputManager
object 3 BuildSettings
  levels = ["Scenes/Boot", "Scenes/Screens"]
object 4 QualitySettings
object 5 TimeManager
object 6 GraphicsSettings
object 7 ResourceManager
object 8 TagManager
object 9 MonoManager
  m_AssemblyNames = ["OrvelEngine.dll", "", "OrvelUI.dll", "Game.dll", "GamePlayerRunScripts.dll"]
  m_Scripts = [ref(20), ref(21), ref(22), ref(23), ref(24), ref(25), ref(26), ref(27)]
object 12 DelayedCallManager
object 13 AudioManager
)";
    text += MonoScript(20, "ProgressStore", "", "Game.dll");
    text += MonoScript(21, "AppBootstrap", "", "Game.dll");
    text += MonoScript(22, "MainMenuScreen", "GamePlayerRun", "GamePlayerRunScripts.dll");
    text += MonoScript(23, "FrameProbe", "GamePlayerRun", "GamePlayerRunScripts.dll");
    text += MonoScript(24, "ProgressProbe", "GamePlayerRun", "GamePlayerRunScripts.dll");
    text += MonoScript(25, "LanguageHelper", "", "Game.dll");
    text += MonoScript(26, "LanguageProbe", "GamePlayerRun", "GamePlayerRunScripts.dll");
    text += MonoScript(27, "UIStringTable", "", "OrvelUI.dll");
    text += R"(object 30 GameObject
  m_Name = "Bootstrap"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 114, second: ref(32)}, {first: 114, second: ref(33)}, {first: 114, second: ref(34)}, {first: 114, second: ref(35)}, {first: 114, second: ref(36)}, {first: 114, second: ref(37)}, {first: 114, second: ref(38)}]
object 31 Transform
  m_GameObject = ref(30)
)";
    text += Behaviour(32, 30, 20, true);
    text += Behaviour(33, 30, 21, true);
    text += Behaviour(34, 30, 22, false);
    text += Behaviour(35, 30, 23, true);
    text += Behaviour(36, 30, 24, true);
    text += Behaviour(37, 30, 25, true);
    text += Behaviour(38, 30, 26, true);
    // The string table with its languages, on an object of its own.
    text += R"(object 50 TextAsset
  m_Name = "English"
  m_Script = "Play = Play\n"
object 51 TextAsset
  m_Name = "Portuguese"
  m_Script = "Play = Jogar\n"
object 40 GameObject
  m_Name = "Strings"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(41)}, {first: 114, second: ref(42)}]
object 41 Transform
  m_GameObject = ref(40)
object 42 MonoBehaviour
  m_GameObject = ref(40)
  m_Enabled = true
  m_Script = ref(27)
  languageAssets = [ref(50), ref(51)]
)";
    text += R"(file "level0"
object 1 GameObject
  m_Name = "ScreensReady"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(2)}]
object 2 Transform
  m_GameObject = ref(1)
)";
    return text;
}

std::vector<std::string> TraceLines(const std::string& out)
{
    std::vector<std::string> lines;
    const std::string prefix = "trace game ";
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

class GamePlayerRunTest : public ServicesBundleTest {
protected:
    void SetUp() override
    {
        MakeBundle("AnalyticsKey = PLAYER-RUN-KEY-00002\nStoreAppId = 1\nRatingPageUrl = https://store.example.invalid/r\n"
                   "WebPageUrl = https://example.invalid/\nAchievementIdPrefix = run.\nReminderSoundName = chime.caf\n"
                   "HashSuffix = player-run-suffix-1\n",
                   StartupBundle());
    }

    // One run of the player on the bundle and the test's one device root; its trace lines.
    std::vector<std::string> Run(int frames, const std::string& deviceLanguages = "en")
    {
        m_Output = RunPlayer(frames, "ORVEL_DEVICE_LANGUAGES='" + deviceLanguages + "' ");
        return TraceLines(m_Output);
    }

    std::string m_Output;
};

TEST_F(GamePlayerRunTest, ScreenZeroIsShownAtTheEndOfTheFirstFrameWithTheScreensLevel)
{
    std::vector<std::string> lines = Run(6);
    size_t enabled = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].compare(0, 15, "screen0 enabled") == 0) {
            EXPECT_EQ(lines.size(), enabled) << "enabled once\n" << m_Output;
            enabled = i;
        }
    ASSERT_LT(enabled, lines.size()) << m_Output;
    EXPECT_EQ("screen0 enabled rate 60", lines[enabled]);
    // The frame just before it is the first whose end saw the ready object.
    ASSERT_GT(enabled, 0u);
    EXPECT_NE(std::string::npos, lines[enabled - 1].find(" ready yes")) << m_Output;
    size_t firstReady = 0;
    while (firstReady < lines.size() && lines[firstReady].find(" ready yes") == std::string::npos)
        ++firstReady;
    EXPECT_EQ(enabled - 1, firstReady) << m_Output;
    EXPECT_GT(firstReady, 0u) << "the level comes in a later frame\n" << m_Output;
}

TEST_F(GamePlayerRunTest, TwoRunsOnOneDeviceRootCountTheSessionsAndKeepTheFirstRunsValues)
{
    std::vector<std::string> first = Run(2);
    ASSERT_FALSE(first.empty()) << m_Output;
    EXPECT_EQ("progress sessions 1 firstRun set sound 0.8 music 0.8 best 0", first[0]) << m_Output;
    std::vector<std::string> second = Run(2);
    ASSERT_FALSE(second.empty()) << m_Output;
    EXPECT_EQ("progress sessions 2 firstRun set sound 0.8 music 0.8 best 30", second[0]) << m_Output;
    EXPECT_EQ(std::string::npos, m_Output.find("player-run-suffix-1")) << "the hash suffix is never printed";
}

TEST_F(GamePlayerRunTest, TheDevicesFirstLanguageLoadsItsTableAndAnUnrecognisedOneGivesTheDefault)
{
    const std::pair<const char*, const char*> cases[] = {
        {"pt-BR, en", "language Portuguese table Portuguese text Jogar"},
        {"xx-YY", "language English table English text Play"},
        {"ja", "language Japanese table English text Play"}};
    for (const auto& c : cases) {
        std::vector<std::string> lines = Run(1, c.first);
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), std::string(c.second))) << c.first << "\n" << m_Output;
    }
}
}
