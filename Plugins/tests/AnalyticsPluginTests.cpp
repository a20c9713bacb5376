// The analytics module: each entry point's event with its parameters in order and "OSVersion",
// the guards that send nothing, and a session key that never reaches the record.
#include "Platform/Analytics/AnalyticsClient.h"
#include "Platform/UIKit/UIDevice.h"
#include "Plugins/ServicesPlugin.h"
#include "Plugins/tests/PluginTestSupport.h"

#include <functional>

namespace {
// Calls the analytics entry points and then reads the client's event file, so the checks cover
// what was written and not just that a call was made. The file holds one JSON line per record and
// grows over a whole test, so the loop takes the newest line from the end and the total is checked
// separately. The base fixture resets the client and makes a new device root before each test, so
// no session or line carries over.
class AnalyticsPluginTest : public PluginTest {
protected:
    std::vector<std::string> Events() { return RecordLines(AnalyticsClient::kEventFile); }
    std::string OSVersion() const { return "\"OSVersion\":\"" + UIDevice::currentDevice().systemVersion() + "\""; }
};

TEST_F(AnalyticsPluginTest, EachEntryPointSendsItsEventWithItsParametersThenTheSystemVersion)
{
    struct Case {
        std::function<void()> call;
        std::string parameters;
    } cases[] = {
        {[] { logEndOfLevel("Capitals", "Level 2", -15); },
         "\"LevelCompleted\",\"parameters\":{\"gameMode\":\"Capitals\",\"difficulty\":\"Level 2\",\"score\":\"-15\","},
        {[] { logSessionStart("2026-12-01 10:00", 7); },
         "\"NewSessionStart\",\"parameters\":{\"firstRunDateTime\":\"2026-12-01 10:00\",\"numOfSessionsPlayed\":\"7\","},
        {[] { logAchievementUnlock("a.b"); }, "\"AchievementUnlock\",\"parameters\":{\"achievementId\":\"a.b\","},
        {[] { logLeaderboardScore("board", -3); },
         "\"LeaderboardScorePost\",\"parameters\":{\"leaderboardId\":\"board\",\"leaderboardScore\":\"-3\","},
        {[] { logAskUserForRating(0); }, "\"AskedUserForRating\",\"parameters\":{\"didClickOk\":\"0\","},
        {[] { logAskUserForRating(1); }, "\"AskedUserForRating\",\"parameters\":{\"didClickOk\":\"1\","},
    };
    for (const Case& c : cases) {
        c.call();
        std::vector<std::string> events = Events();
        ASSERT_FALSE(events.empty());
        // The fragment ends in the two braces that close the parameters and the record, so the
        // match fails if OSVersion is not the last parameter. Numbers are expected as quoted text:
        // the score -15 becomes "-15".
        EXPECT_NE(std::string::npos, events.back().find("\"event\":" + c.parameters + OSVersion() + "}}")) << events.back();
    }
    // A call that wrote two records could pass the loop, which looks at the last line only, but
    // not this count.
    EXPECT_EQ(6u, Events().size());
}

TEST_F(AnalyticsPluginTest, EmptyOrMissingTextsSendNothing)
{
    logEndOfLevel("Capitals", "", 10);
    logEndOfLevel("", "Level 1", 10);
    logEndOfLevel(nullptr, "Level 1", 10);
    logSessionStart("", 3);
    logSessionStart(nullptr, 3);
    logAchievementUnlock("");
    logLeaderboardScore(nullptr, 1);
    startAnalytics("");
    startAnalytics(nullptr);
    endAnalytics();
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(AnalyticsClient::HasSession());
}

TEST_F(AnalyticsPluginTest, TheSessionStartsWithCrashReportingAndTheKeyIsNeverRecorded)
{
    ConsoleCapture console;
    startAnalytics("K3yOfTwentyCharsXYZ!");
    std::vector<std::string> events = Events();
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ("{\"call\":\"enableCrashReporting\"}", events[0]);
    // The record gives the length alone; the key above has 20 characters.
    EXPECT_EQ("{\"call\":\"startSession\",\"keyLength\":20}", events[1]);
    EXPECT_TRUE(AnalyticsClient::HasSession());
    // Searching for the beginning of the key also catches a shortened one.
    EXPECT_FALSE(console.Contains("K3yOfTwenty"));
}
}
