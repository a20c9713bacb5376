// The social platform over the local game service: every answer before sign-in, sign-in filling
// the local player, the latest callback of a kind taking every answer, score loads with 64-bit
// values, and leaderboard queries whose repeated loads leave one native leaderboard behind.
using System;
using System.Collections.Generic;
using System.Reflection;
using OrvelEngine;
using OrvelEngine.SocialPlatforms;
using OrvelEngine.SocialPlatforms.GameCenter;
using OrvelTesting;

namespace OrvelEngineSocialTests
{
    public class GameCenterPlatformTests
    {
        const string kSignInMessage = "must be signed in";

        static GameCenterPlatform SignedIn()
        {
            SocialHost.AllowSignIn("Ada");
            GameCenterPlatform platform = new GameCenterPlatform();
            bool? result = null;
            platform.Authenticate(platform.GetLocalPlayer(), delegate(bool success) { result = success; });
            SocialHost.Settle(5);
            Assert.AreEqual(true, result, "signed in");
            return platform;
        }

        static int LeaderboardCount()
        {
            FieldInfo field = typeof(GameCenterPlatform).GetField("s_Leaderboards", BindingFlags.NonPublic | BindingFlags.Static);
            return ((List<GcLeaderboard>)field.GetValue(null)).Count;
        }

        [Test]
        public void BeforeSignInEveryOperationAnswersAtOnceAndSaysWhy()
        {
            GameCenterPlatform platform = new GameCenterPlatform();
            List<string> answers = new List<string>();
            Action<bool> flag = delegate(bool value) { answers.Add(value.ToString()); };
            using (LogRecorder log = new LogRecorder())
            {
                platform.LoadFriends(platform.GetLocalPlayer(), flag);
                platform.ReportProgress("a", 100.0, flag);
                platform.ReportScore(5, "board", flag);
                platform.LoadScores(platform.NewLeaderboardQuery(), flag);
                GameCenterPlatform.ResetAllAchievements(flag);
                platform.LoadAchievementDescriptions(delegate(IAchievementDescription[] list) { answers.Add("n" + list.Length); });
                platform.LoadAchievements(delegate(IAchievement[] list) { answers.Add("n" + list.Length); });
                platform.LoadScores("board", delegate(IScore[] list) { answers.Add("n" + list.Length); });
                platform.LoadUsers(new string[] { "G:2" }, delegate(IUserProfile[] list) { answers.Add("n" + list.Length); });
                Assert.IsFalse(platform.IsQueryLoading(platform.NewLeaderboardQuery()));
                Assert.AreEqual("False False False False False n0 n0 n0 n0", string.Join(" ", answers.ToArray()));
                Assert.AreEqual(10, log.Count(LogType.Log, kSignInMessage));
            }
            SocialHost.Settle(5);
            Assert.AreEqual(9, answers.Count, "nothing answers later");
            Assert.AreEqual(0, LeaderboardCount());
        }

        [Test]
        public void SignInFillsTheLocalPlayer()
        {
            GameCenterPlatform platform = SignedIn();
            ILocalPlayer player = platform.GetLocalPlayer();
            Assert.IsTrue(player.authenticated);
            Assert.AreEqual("Ada", player.userName);
            Assert.AreEqual("G:1", player.id);
            Assert.IsNotNull(player.image);
        }

        [Test]
        public void TwoScoreReportsBeforeAnAnswerCallOnlyTheSecondCallbackForEachAnswer()
        {
            GameCenterPlatform platform = SignedIn();
            int first = 0, second = 0;
            platform.ReportScore(10, "board", delegate(bool ok) { ++first; });
            platform.ReportScore(20, "board", delegate(bool ok) { if (ok) ++second; });
            SocialHost.Settle(5);
            Assert.AreEqual(0, first);
            Assert.AreEqual(2, second);
        }

        [Test]
        public void AScoreLoadGivesTheStoredValueWholeAboveThirtyTwoBits()
        {
            SocialHost.StoreScore("board", "G:1", 5000000000L, "Board");
            GameCenterPlatform platform = SignedIn();
            IScore[] loaded = null;
            platform.LoadScores("board", delegate(IScore[] scores) { loaded = scores; });
            SocialHost.Settle(2);
            Assert.IsNotNull(loaded);
            Assert.AreEqual(1, loaded.Length);
            Assert.AreEqual(5000000000L, loaded[0].value);
            Assert.AreEqual("G:1", loaded[0].userID);
            Assert.AreEqual("board", loaded[0].leaderboardID);
        }

        [Test]
        public void AQueryLoadedAgainKeepsOneLeaderboardAndGetsItsResults()
        {
            SocialHost.StoreScore("board", "G:1", 42, "Board Title");
            GameCenterPlatform platform = SignedIn();
            ILeaderboardQuery query = platform.NewLeaderboardQuery();
            query.id = "board";
            int answers = 0;
            for (int i = 0; i < 3; ++i)
                platform.LoadScores(query, delegate(bool ok) { if (ok) ++answers; });
            Assert.AreEqual(1, LeaderboardCount());
            SocialHost.Settle(10);
            Assert.IsTrue(answers >= 1, "the load answered");
            Assert.IsFalse(platform.IsQueryLoading(query));
            Assert.AreEqual("Board Title", query.title);
            Assert.AreEqual(1, query.scores.Length);
            Assert.AreEqual(42L, query.scores[0].value);
            Assert.AreEqual(42L, query.localUserScore.value);

            ILeaderboardQuery other = platform.NewLeaderboardQuery();
            other.id = "board";
            platform.LoadScores(other, delegate(bool ok) { });
            Assert.AreEqual(2, LeaderboardCount());
            SocialHost.Settle(10);
        }

        [Test]
        public void ASecondLoadOnOneLeaderboardReleasesTheFirstAndDisposeTwiceIsHarmless()
        {
            SocialHost.StoreScore("first", "G:1", 1, "First");
            SocialHost.StoreScore("second", "G:1", 2, "Second");
            SignedIn();
            LeaderboardQuery query = new LeaderboardQuery();
            GcLeaderboard board = new GcLeaderboard(query);
            board.Internal_LoadScores("first", 1, 10, 0, 2);
            board.Internal_LoadScores("second", 1, 10, 0, 2);
            SocialHost.Settle(10);
            Assert.AreEqual("Second", query.title);
            Assert.AreEqual(2L, query.scores[0].value);
            board.Dispose();
            board.Dispose();
            Assert.IsFalse(board.Loading());
        }
    }
}
