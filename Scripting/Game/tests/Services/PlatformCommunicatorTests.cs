// The bridge and the services plugin together: every entry point driven through
// PlatformCommunicator, checked in what the stand-ins recorded (the analytics file, alerts,
// opened URLs, the scheduled reminder, the game service's stores and views, the sharing sheet)
// and in the plugin messages delivered back to scripts.
using System;
using OrvelTesting;

namespace GameTests
{
    public class PlatformCommunicatorTests
    {
        static void ExpectEvent(string line, string name, string parameters)
        {
            Assert.IsTrue(line.Contains("\"event\":\"" + name + "\",\"parameters\":{" + parameters + ",\"OSVersion\":\""), line);
        }

        [Test]
        public void StartUpOpensOneSessionAndReportsTheOpeningWithoutTheKey()
        {
            ServicesHost.Run(() => {
                ServicesHost.StartBridge();
                string[] calls = ServicesHost.RecordLines("Analytics/events.jsonl");
                Assert.AreEqual(2, calls.Length);
                Assert.AreEqual("{\"call\":\"enableCrashReporting\"}", calls[0]);
                Assert.AreEqual("{\"call\":\"startSession\",\"keyLength\":20}", calls[1]);
                string[] reports = ServicesHost.RecordLines("Analytics/advertising.jsonl");
                Assert.AreEqual(1, reports.Length);
                Assert.AreEqual("{\"report\":\"appOpen\",\"storeAppId\":\"" + ServicesHost.StoreAppId + "\"}", reports[0]);
            });
        }

        [Test]
        public void AnalyticsEventsCarryTheirParametersAndTheSystemVersionAndKeepTheirGuards()
        {
            ServicesHost.Run(() => {
                ServicesHost.StartBridge();
                PlatformCommunicator.LogEndOfLevel("Capitals", "", 10);
                PlatformCommunicator.LogEndOfLevel(null, "Level 1", 10);
                PlatformCommunicator.LogSessionStart("", 4);
                PlatformCommunicator.LogAchievementUnlock("");
                PlatformCommunicator.LogLeaderboardScore(null, 3);
                Assert.AreEqual(0, ServicesHost.AnalyticsEvents().Length, "guards");

                PlatformCommunicator.LogEndOfLevel("Capitals", "Level 1", -40);
                PlatformCommunicator.LogSessionStart("12/16/2026 02:25", 3);
                PlatformCommunicator.LogAchievementUnlock("x.first");
                PlatformCommunicator.LogLeaderboardScore("board.capitals", -1);
                string[] events = ServicesHost.AnalyticsEvents();
                Assert.AreEqual(4, events.Length);
                ExpectEvent(events[0], "LevelCompleted", "\"gameMode\":\"Capitals\",\"difficulty\":\"Level 1\",\"score\":\"-40\"");
                ExpectEvent(events[1], "NewSessionStart", "\"firstRunDateTime\":\"12/16/2026 02:25\",\"numOfSessionsPlayed\":\"3\"");
                ExpectEvent(events[2], "AchievementUnlock", "\"achievementId\":\"x.first\"");
                ExpectEvent(events[3], "LeaderboardScorePost", "\"leaderboardId\":\"board.capitals\",\"leaderboardScore\":\"-1\"");
                foreach (string line in ServicesHost.RecordLines("Analytics/events.jsonl"))
                    Assert.IsFalse(line.Contains(ServicesHost.AnalyticsKey), "the key is never recorded");
            });
        }

        [Test]
        public void AcceptingTheRatingDeliversTrueInALaterPassLogsItAndOpensTheRatingPage()
        {
            ServicesHost.Run(() => {
                PlatformCommunicator bridge = ServicesHost.StartBridge();
                PlatformCommunicator.AskForRating();
                Assert.AreEqual("T:RateTitle|T:RateMessage|T:NotNow|T:Ok", ServicesHost.FrontAlert);
                Assert.AreEqual(1, ServicesHost.GameTest_PressAlertButton(1));
                Assert.AreEqual(1, ServicesHost.GameTest_QueuedMessageCount(), "queued, not delivered at once");
                Assert.AreEqual(0, ServicesHost.AnalyticsEvents().Length);
                Assert.AreEqual("", ServicesHost.OpenedURLs);

                Assert.AreEqual("", ServicesHost.DeliverPluginMessages(bridge, PlatformCommunicator.ObjectName));
                string[] events = ServicesHost.AnalyticsEvents();
                Assert.AreEqual(1, events.Length);
                ExpectEvent(events[0], "AskedUserForRating", "\"didClickOk\":\"1\"");
                Assert.AreEqual(ServicesHost.RatingPageUrl + "\n", ServicesHost.OpenedURLs);
            });
        }

        [Test]
        public void DecliningTheRatingLogsZeroAndOpensNothing()
        {
            ServicesHost.Run(() => {
                PlatformCommunicator bridge = ServicesHost.StartBridge();
                PlatformCommunicator.AskForRating();
                ServicesHost.GameTest_PressAlertButton(0);
                ServicesHost.DeliverPluginMessages(bridge, PlatformCommunicator.ObjectName);
                ExpectEvent(ServicesHost.AnalyticsEvents()[0], "AskedUserForRating", "\"didClickOk\":\"0\"");
                Assert.AreEqual("", ServicesHost.OpenedURLs);
            });
        }

        [Test]
        public void AnEmptyDeclineTextShowsNoRatingQuestion()
        {
            ServicesHost.Run(() => {
                PlatformCommunicator.TextLookup = key => key == PlatformCommunicator.DeclineKey ? "" : key;
                PlatformCommunicator.AskForRating();
                Assert.AreEqual(0, ServicesHost.GameTest_VisibleAlertCount());
                Assert.AreEqual(0, ServicesHost.GameTest_QueuedMessageCount());
            });
        }

        [Test]
        public void RatingAnswersOtherThanTrueOrFalseAreFormatErrorsThatOpenNothing()
        {
            ServicesHost.Run(() => {
                PlatformCommunicator bridge = new PlatformCommunicator();
                bridge.AskUserForRatingResult("  tRUE ");
                Assert.AreEqual(ServicesHost.RatingPageUrl + "\n", ServicesHost.OpenedURLs);
                Assert.Throws<FormatException>(() => bridge.AskUserForRatingResult("Maybe"));
                Assert.AreEqual(1, ServicesHost.AnalyticsEvents().Length);
                Assert.AreEqual(ServicesHost.RatingPageUrl + "\n", ServicesHost.OpenedURLs);
            });
        }

        [Test]
        public void OnlyWebAddressesAreOpened()
        {
            ServicesHost.Run(() => {
                PlatformCommunicator.OpenUrl("file:///etc/passwd");
                PlatformCommunicator.OpenUrl("javascript:alert(1)");
                PlatformCommunicator.OpenUrl("not a url");
                PlatformCommunicator.OpenUrl(null);
                Assert.AreEqual("", ServicesHost.OpenedURLs);
                PlatformCommunicator.OpenWebPage();
                Assert.AreEqual(ServicesHost.WebPageUrl + "\n", ServicesHost.OpenedURLs);
            });
        }

        static string[] Reminders()
        {
            return ServicesHost.RecordLines("UIKit/LocalNotifications.jsonl");
        }

        [Test]
        public void AReminderOutOfRangeLeavesTheEarlierOneAndAValidOneReplacesIt()
        {
            ServicesHost.Run(() => {
                PlatformCommunicator.ScheduleReminder(16, 12, 2026, 19, 30, "first", "Play");
                Assert.AreEqual(2026, ProgressStore.GetReminderYear(), "the year it was scheduled for");
                int[][] invalid = {new[] {0, 1, 2027, 9, 0}, new[] {1, 13, 2027, 9, 0}, new[] {1, 1, 1999, 9, 0},
                                   new[] {1, 1, 2027, -1, 0}, new[] {1, 1, 2027, 9, 61}};
                foreach (int[] date in invalid)
                    PlatformCommunicator.ScheduleReminder(date[0], date[1], date[2], date[3], date[4], "second", "Play");
                string[] reminders = Reminders();
                Assert.AreEqual(1, reminders.Length);
                Assert.IsTrue(reminders[0].Contains("\"alertBody\":\"first\""), reminders[0]);

                PlatformCommunicator.ScheduleReminder(31, 12, 2026, 24, 0, "second", "Play");
                reminders = Reminders();
                Assert.AreEqual(1, reminders.Length);
                Assert.IsTrue(reminders[0].Contains("\"localFireDate\":\"2027-01-01 00:00\""), reminders[0]);
                Assert.IsTrue(reminders[0].Contains("\"repeatInterval\":8192,"), "weekly: " + reminders[0]);
                Assert.IsFalse(reminders[0].Contains("\"timeZone\":\"\""), "in the device's time zone: " + reminders[0]);
                Assert.IsTrue(reminders[0].Contains("\"alertBody\":\"second\",\"alertAction\":\"Play\",\"soundName\":\"" +
                                                    ServicesHost.ReminderSoundName + "\""), reminders[0]);
                Assert.IsTrue(PlatformCommunicator.AreLocalNotificationsSupported());

                PlatformCommunicator.CancelReminder();
                Assert.AreEqual(0, Reminders().Length);
            });
        }

        [Test]
        public void SignedOutReportsAreDroppedAndTheServiceViewsShowTheNotice()
        {
            ServicesHost.Run(() => {
                ServicesHost.StartBridge();
                ServicesHost.GameTest_Settle();
                Assert.IsFalse(PlatformCommunicator.IsGameStatsLoggedIn());
                PlatformCommunicator.AddLeaderboardStat("board", 5);
                PlatformCommunicator.AddAchievementStat("first", 100.0f);
                Assert.AreEqual("|", ServicesHost.QueuedReports);
                Assert.IsFalse(PlatformCommunicator.IsAchievementUnlocked("first"));
                PlatformCommunicator.ResetAchievements();

                PlatformCommunicator.ShowLeaderboard(null);
                Assert.AreEqual(0, ServicesHost.GameTest_PresentedServiceView());
                Assert.AreEqual("T:ServiceUnavailableTitle|T:ServiceUnavailableMessage|T:Ok", ServicesHost.FrontAlert);
                ServicesHost.GameTest_PressAlertButton(0);
                PlatformCommunicator.ShowAchievements();
                Assert.AreEqual(1, ServicesHost.GameTest_VisibleAlertCount());
                Assert.AreEqual(0, ServicesHost.GameTest_QueuedMessageCount(), "the notice has no answer");
            });
        }

        [Test]
        public void FailedReportsSurviveARestartInOrderAndAreSentAfterSignIn()
        {
            ServicesHost.Run(() => {
                ServicesHost.GameTest_AllowSignIn(1);
                PlatformCommunicator bridge = ServicesHost.StartBridge();
                ServicesHost.GameTest_Settle();
                Assert.IsTrue(PlatformCommunicator.IsGameStatsLoggedIn());
                ServicesHost.GameTest_SetSendFailing(1);
                PlatformCommunicator.AddLeaderboardStat("board.b", 30);
                PlatformCommunicator.AddLeaderboardStat("board.a", 20);
                PlatformCommunicator.AddAchievementStat("second", 50.0f);
                PlatformCommunicator.AddAchievementStat("first", 25.0f);
                ServicesHost.GameTest_Settle();
                string queued = "board.b=30;board.a=20;|" + ServicesHost.AchievementIdPrefix + "second=50;" +
                                ServicesHost.AchievementIdPrefix + "first=25;";
                Assert.AreEqual(queued, ServicesHost.QueuedReports);

                ServicesHost.GameTest_AllowSignIn(0);
                bridge = ServicesHost.Relaunch(bridge);
                ServicesHost.GameTest_Settle();
                Assert.IsFalse(PlatformCommunicator.IsGameStatsLoggedIn());
                Assert.AreEqual(queued, ServicesHost.QueuedReports, "read back in order and kept");

                ServicesHost.GameTest_AllowSignIn(1);
                bridge = ServicesHost.Relaunch(bridge);
                ServicesHost.GameTest_Settle();
                Assert.AreEqual("|", ServicesHost.QueuedReports, "sent once signed in");
                Assert.AreEqual("20", ServicesHost.StoredScore("board.a"));
                Assert.AreEqual("50", ServicesHost.StoredAchievement(ServicesHost.AchievementIdPrefix + "second"));
            });
        }

        [Test]
        public void ACompleteAchievementIsUnlockedAtOnceAndTheViewsOpenWhileSignedIn()
        {
            ServicesHost.Run(() => {
                ServicesHost.GameTest_AllowSignIn(1);
                ServicesHost.StartBridge();
                ServicesHost.GameTest_Settle();
                PlatformCommunicator.AddAchievementStat("allModes", 100.0f);
                Assert.IsTrue(PlatformCommunicator.IsAchievementUnlocked("allModes"), "before the service confirms it");
                ServicesHost.GameTest_Settle();
                Assert.AreEqual("100", ServicesHost.StoredAchievement(ServicesHost.AchievementIdPrefix + "allModes"));
                PlatformCommunicator.ResetAchievements();
                ServicesHost.GameTest_Settle();
                Assert.IsTrue(PlatformCommunicator.IsAchievementUnlocked("allModes"), "the cache survives a reset");

                PlatformCommunicator.ShowLeaderboard(null);
                Assert.AreEqual(1, ServicesHost.GameTest_PresentedServiceView());
                PlatformCommunicator.ShowAchievements();
                Assert.AreEqual(2, ServicesHost.GameTest_PresentedServiceView());
                Assert.AreEqual(0, ServicesHost.GameTest_VisibleAlertCount());
                Assert.IsTrue(PlatformCommunicator.AreAchievementsAvailable());
                Assert.IsTrue(PlatformCommunicator.AreLeaderboardsAvailable());
            });
        }

        [Test]
        public void TheSharingSheetGetsTheTextAndTheURL()
        {
            ServicesHost.Run(() => {
                PlatformCommunicator.ShowSharingDialog("", "https://example.invalid/");
                Assert.AreEqual("", ServicesHost.SharedItems);
                PlatformCommunicator.ShowSharingDialog("I scored 12", "https://example.invalid/quiz");
                Assert.AreEqual("I scored 12|https://example.invalid/quiz", ServicesHost.SharedItems);
            });
        }
    }
}
