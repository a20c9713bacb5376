// The game-statistics module: nothing is kept or shown while signed out; failed sends stay
// queued, survive a restart in order and are sent once the sign-in completes; the unlocked
// cache answers at once for a new 100 % report and survives a reset; one module start only.
#include "Classes/PluginBase/MainThreadCalls.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/GameKit/GKViewControllers.h"
#include "Platform/GameKit/GameKitStandIn.h"
#include "Plugins/GameStatsPlugin.h"
#include "Plugins/ServicesPlugin.h"
#include "Plugins/tests/PluginTestSupport.h"

namespace {
// Takes the game-statistics module through sign-in, failed sends and restarts, with GameKitStandIn
// playing the game service: its stores decide who can sign in and hold what was sent. A report
// passes from an entry point into a queue and on to the service, and is gone from the queue once a
// send has succeeded. Completions reach the module through main-thread calls, so a test calls
// Settle before it checks an outcome and leaves it out where the answer must hold at once. Stores
// and failure switches have to be set before the start or the report they are meant to affect.
class GameStatsPluginTest : public PluginTest {
protected:
    // A playerID in the LocalPlayer store lets the next sign-in succeed, so this has to run before
    // startGameStats. StoredScore relies on the same identifier.
    static void AllowSignIn()
    {
        GameKitStandIn::WriteStore("LocalPlayer", {{"playerID", PropertyListValue::String("G:1")}});
    }
    // The application quits and launches again: the module ends, the preferences are read from
    // the file again and the local player is signed out.
    void Relaunch()
    {
        endGameStats();
        // The ended module's completions run out here, so none of them arrives in the module
        // started below.
        Settle();
        NSUserDefaults::resetStandardUserDefaults();
        // The reset also has to lift the failure switches: the restart test turns them on, never
        // turns them off and still expects its last sends to succeed. The stores outlast it, or
        // the player allowed in before Relaunch could not sign in.
        GameKitStandIn::Reset();
        startGameStats();
    }
    static std::string StoredScore(const std::string& category)
    {
        // Scores are kept under the category and the player, as in "first|G:1", and a missing one
        // reads as an empty text. The value begins with the score and a space, so callers look for
        // "5 " at position 0, which 50 would not match.
        return GameKitStandIn::GetStoreString(GameKitStandIn::ReadStore("Scores"), category + "|G:1");
    }
    static std::vector<std::string> QueuedScoreIds()
    {
        std::vector<std::string> ids;
        // Each report becomes one text such as "b1=30", so a single comparison covers identifiers,
        // values and order.
        for (const StoredScoreReport& report : GetQueuedScoreReports())
            ids.push_back(report.leaderboardId + "=" + std::to_string(report.value));
        return ids;
    }
};

TEST_F(GameStatsPluginTest, SignedOutReportsAreDroppedAndTheViewsAnswerFalse)
{
    startGameStats();
    Settle();
    EXPECT_EQ(0, isGameStatsLoggedIn());
    // Availability depends on the service being present and not on the sign-in, so it is 1 while
    // the player is signed out.
    EXPECT_EQ(1, areAchievementsAvailable());
    addLeaderboardStat("board", 10);
    addAchievementStat("ach", 100.0f);
    EXPECT_TRUE(GetQueuedScoreReports().empty());
    EXPECT_TRUE(GetQueuedAchievementReports().empty());
    // The 100 % report was dropped before it could reach the unlocked cache.
    EXPECT_EQ(0, isAchievementUnlocked("ach"));
    EXPECT_EQ(0, showLeaderboard(nullptr));
    EXPECT_EQ(0, showAchievements());
    EXPECT_EQ(nullptr, GKGameCenterViewController::GetPresented());
}

TEST_F(GameStatsPluginTest, WithoutTheServiceNothingIsAvailable)
{
    AllowSignIn();
    // Sign-in is allowed above, so the absent framework alone accounts for the zeros below.
    GameKitStandIn::SetFrameworkPresent(false);
    startGameStats();
    Settle();
    EXPECT_EQ(0, areLeaderboardsAvailable());
    EXPECT_EQ(0, isGameStatsLoggedIn());
    addLeaderboardStat("board", 10);
    EXPECT_TRUE(GetQueuedScoreReports().empty());
}

TEST_F(GameStatsPluginTest, AFailedSendStaysQueuedAndGoesAgainWithTheNextScore)
{
    AllowSignIn();
    startGameStats();
    Settle();
    ASSERT_EQ(1, isGameStatsLoggedIn());
    GameKitStandIn::SetFailing(GameKitStandIn::kReportScore, true);
    addLeaderboardStat("first", 5);
    Settle();
    EXPECT_EQ(std::vector<std::string>({"first=5"}), QueuedScoreIds());
    GameKitStandIn::SetFailing(GameKitStandIn::kReportScore, false);
    // Nothing asks for a retry: sending this score takes the waiting one along, and both end up in
    // the store.
    addLeaderboardStat("second", -2);
    Settle();
    EXPECT_TRUE(GetQueuedScoreReports().empty());
    EXPECT_EQ(0u, StoredScore("first").find("5 "));
    EXPECT_EQ(0u, StoredScore("second").find("-2 "));
}

TEST_F(GameStatsPluginTest, BothQueuesComeBackInOrderAfterARestartAndAreSentOnceSignedIn)
{
    AllowSignIn();
    startGameStats();
    Settle();
    GameKitStandIn::SetFailing(GameKitStandIn::kReportScore, true);
    GameKitStandIn::SetFailing(GameKitStandIn::kReportAchievement, true);
    addLeaderboardStat("b1", 30);
    addLeaderboardStat("b2", 20);
    addAchievementStat("a1", 50.0f);
    addAchievementStat("a2", 12.5f);
    // All four sends have failed by now, so the reports are still queued when Relaunch ends the
    // module.
    Settle();

    // The next launch cannot sign in: the queues are read back and wait.
    GameKitStandIn::WriteStore("LocalPlayer", {});
    Relaunch();
    Settle();
    EXPECT_EQ(0, isGameStatsLoggedIn());
    EXPECT_EQ(std::vector<std::string>({"b1=30", "b2=20"}), QueuedScoreIds());
    ASSERT_EQ(2u, GetQueuedAchievementReports().size());
    EXPECT_EQ("a1", GetQueuedAchievementReports()[0].achievementId);
    // 12.5 is exact in binary, so its way through the float argument and the stored text must not
    // change it at all.
    EXPECT_EQ(12.5, GetQueuedAchievementReports()[1].percentComplete);
    EXPECT_TRUE(StoredScore("b1").empty());

    // The one after signs in and sends them without a new report.
    AllowSignIn();
    Relaunch();
    Settle();
    EXPECT_EQ(1, isGameStatsLoggedIn());
    EXPECT_TRUE(GetQueuedScoreReports().empty());
    EXPECT_TRUE(GetQueuedAchievementReports().empty());
    EXPECT_EQ(0u, StoredScore("b2").find("20 "));
    EXPECT_EQ(0u, GameKitStandIn::GetStoreString(GameKitStandIn::ReadStore("Achievements"), "a2").find("12.5"));
}

TEST_F(GameStatsPluginTest, CompleteAchievementsAreKnownAtOnceAndSurviveAReset)
{
    // The stored text begins with the percentage, here 40. Settle lets it load before the reports
    // are made.
    GameKitStandIn::WriteStore("Achievements", {{"half", PropertyListValue::String("40 0")}});
    AllowSignIn();
    startGameStats();
    Settle();
    addAchievementStat("new", 100.0f);
    EXPECT_EQ(1, isAchievementUnlocked("new")) << "before the service confirms it";
    // A loaded entry below 100 % stays: the achievement keeps counting as not unlocked.
    addAchievementStat("half", 100.0f);
    EXPECT_EQ(0, isAchievementUnlocked("half"));
    Settle();
    resetAchievements();
    Settle();
    EXPECT_EQ(1, isAchievementUnlocked("new"));
    EXPECT_EQ(0, isAchievementUnlocked(""));
    EXPECT_EQ(0, isAchievementUnlocked(nullptr));
}

TEST_F(GameStatsPluginTest, TheViewsOpenWhileSignedInAndCloseThroughTheDelegate)
{
    AllowSignIn();
    startGameStats();
    Settle();
    // An empty identifier is no error here: the view opens with an empty category.
    EXPECT_EQ(1, showLeaderboard(""));
    GKGameCenterViewController* shown = GKGameCenterViewController::GetPresented();
    GKLeaderboardViewController* leaderboard = dynamic_cast<GKLeaderboardViewController*>(shown);
    ASSERT_NE(nullptr, leaderboard);
    EXPECT_EQ("", leaderboard->category);
    EXPECT_EQ(2, leaderboard->timeScope);
    leaderboard->Close();
    EXPECT_EQ(nullptr, GKGameCenterViewController::GetPresented());
    EXPECT_EQ(1, showAchievements());
    EXPECT_NE(nullptr, dynamic_cast<GKAchievementViewController*>(GKGameCenterViewController::GetPresented()));
}

TEST_F(GameStatsPluginTest, ASecondStartKeepsTheQueuesOfTheFirst)
{
    AllowSignIn();
    startGameStats();
    Settle();
    GameKitStandIn::SetFailing(GameKitStandIn::kReportScore, true);
    addLeaderboardStat("kept", 1);
    Settle();
    startGameStats();
    Settle();
    // A second start that loaded the stored queue on top of the first would give this entry twice,
    // and one that cleared the queue would give none.
    EXPECT_EQ(std::vector<std::string>({"kept=1"}), QueuedScoreIds());
}

TEST_F(GameStatsPluginTest, StoredQueuesRoundTripAndSkipDamagedRecords)
{
    // The identifier contains the tab and the line feed that separate fields and records, and the
    // percent sign that begins an escape, so it comes back whole only if all three are escaped.
    // The value lies outside the int32 range, so it also shows that the queue keeps 64 bits.
    const std::vector<StoredScoreReport> scores = {{"a\tb%c\nd", -9000000000LL}, {"plain", 3}};
    std::vector<StoredScoreReport> read = DecodeScoreReports(EncodeScoreReports(scores));
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ("a\tb%c\nd", read[0].leaderboardId);
    EXPECT_EQ(-9000000000LL, read[0].value);
    ConsoleCapture console;
    // Only the first and last of the six records are sound. The four between have a value that is
    // no number, an empty identifier, no tab, and an escape with G, which is no hexadecimal digit.
    // Each costs one console line and reading goes on with the next record.
    read = DecodeScoreReports("good\t1\nbad\tx\n\t4\nnotab\nalso%G1\t2\nlast\t2\n");
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ("last", read[1].leaderboardId);
    EXPECT_EQ(4, console.Count("A damaged record of the stored leaderboardReportQueue was skipped"));
    std::vector<StoredAchievementReport> achievements = DecodeAchievementReports(EncodeAchievementReports({{"x", 0.1}}));
    ASSERT_EQ(1u, achievements.size());
    // 0.1 has no exact binary form, so equality demands that the encoder write enough digits to
    // restore the same double.
    EXPECT_EQ(0.1, achievements[0].percentComplete);
}
}
