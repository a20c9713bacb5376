// The progress store on the preferences store of a fresh device root: hashed entries and their
// keys, launches one after another (a relaunch reads the store back from its file), scores
// posted to the game service, totals, the daily round's day and year, the volumes without
// players, and a reset that leaves the entries of other parts alone.
using System;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace GameTests
{
    public class ProgressStoreTests
    {
        static readonly DateTime FirstDay = new DateTime(2026, 3, 1, 10, 30, 0);

        /// A launch: the store starts as its component's wake hook starts it.
        static void Launch()
        {
            ProgressStore.StartUp();
        }

        static void RunOnFreshStore(Action test)
        {
            ServicesHost.Run(() => {
                GameClock.Set(FirstDay);
                GameData.CurrentMode = 0;
                GameData.CurrentLevel = 0;
                try
                {
                    Launch();
                    test();
                }
                finally
                {
                    GameClock.Reset();
                    ProgressStore.RemindersEnabled = true;
                }
            });
        }

        [Test]
        public void HashKeysSwapTheHalvesAroundTheMarkerAndDropAnOddLastCharacter()
        {
            string[][] cases = {
                new[] {"abcdef", "def~abc"}, new[] {"abcdefg", "def~abc"}, new[] {"ab", "b~a"}, new[] {"abc", "b~a"}
            };
            foreach (string[] c in cases)
                Assert.AreEqual(c[1], ProgressStore.HashKeyFor(c[0]), c[0]);
            foreach (string shortKey in new[] {"a", "", null})
            {
                ArgumentException error = Assert.Throws<ArgumentException>(() => ProgressStore.HashKeyFor(shortKey));
                Assert.IsTrue(error.Message.Contains("\"" + shortKey + "\""), error.Message);
            }
        }

        [Test]
        public void HashesAreTheMD5OfTheUTF8BytesInLowerCaseHex()
        {
            Assert.AreEqual("d41d8cd98f00b204e9800998ecf8427e", ProgressStore.HashText(""));
            Assert.AreEqual("66ddcd97cfdeabb2f6fb8a999b4bc76f", ProgressStore.HashText("\u00e9"));
            Assert.AreEqual("0.8", ProgressStore.FloatText(0.8f));
            Assert.AreEqual("1", ProgressStore.FloatText(1f));
            Assert.AreEqual("0.3333333", ProgressStore.FloatText(1f / 3f));
        }

        [Test]
        public void NoTwoOfTheGamesEntriesShareAHashKeyAndNoHashKeyIsAnEntry()
        {
            HashSet<string> keys = new HashSet<string>(ProgressStore.GameKeys());
            HashSet<string> hashKeys = new HashSet<string>();
            foreach (string key in keys)
            {
                string hashKey = ProgressStore.HashKeyFor(key);
                Assert.IsTrue(hashKeys.Add(hashKey), "two entries share the hash key " + hashKey + " (" + key + ")");
                Assert.IsFalse(keys.Contains(hashKey), hashKey);
            }
            Assert.AreEqual(11 + GameData.ModeCount * (GameData.LevelCount + 2), hashKeys.Count);
        }

        [Test]
        public void AValueEqualToTheDefaultNeedsNoHashAndAnotherWithAWrongHashReadsAsTheDefault()
        {
            RunOnFreshStore(() => {
                PlayerPrefs.SetInt("gq.test.int", 5);
                Assert.AreEqual(5, ProgressStore.GetHashedInt("gq.test.int", 5), "equal to the default");
                Assert.AreEqual(7, ProgressStore.GetHashedInt("gq.test.int", 7), "no hash entry");
                ProgressStore.SetHashedInt("gq.test.int", 9);
                Assert.AreEqual(9, ProgressStore.GetHashedInt("gq.test.int", 0));
                PlayerPrefs.SetInt("gq.test.int", -9);
                Assert.AreEqual(0, ProgressStore.GetHashedInt("gq.test.int", 0), "the hash no longer matches");
                Assert.AreEqual(-9, PlayerPrefs.GetInt("gq.test.int", 0), "nothing is repaired");

                ProgressStore.SetHashedFloat("gq.test.float", 0.25f);
                Assert.AreEqual(0.25f, ProgressStore.GetHashedFloat("gq.test.float", 1f));
                Assert.AreEqual(ProgressStore.HashText("0.25" + ServicesHost.HashSuffix),
                                PlayerPrefs.GetString(ProgressStore.HashKeyFor("gq.test.float"), ""));
                ProgressStore.SetHashedString("gq.test.text", "caf\u00e9");
                Assert.AreEqual("caf\u00e9", ProgressStore.GetHashedString("gq.test.text", ""));
                PlayerPrefs.SetString("gq.test.text", "cafe");
                Assert.AreEqual("none", ProgressStore.GetHashedString("gq.test.text", "none"));
            });
        }

        [Test]
        public void TwoLaunchesCountTwoSessionsAndABestScoreEditedWithoutItsHashReadsZero()
        {
            RunOnFreshStore(() => {
                Assert.AreEqual(1, ProgressStore.GetSessionCount());
                string firstRun = ProgressStore.GetFirstRunDateTime();
                Assert.AreEqual(FirstDay.ToShortDateString() + " " + FirstDay.ToShortTimeString(), firstRun);
                Assert.AreEqual(0.8f, PlayerPrefs.GetFloat(ProgressStore.KeySoundVolume, -1f));
                Assert.AreEqual(0.8f, PlayerPrefs.GetFloat(ProgressStore.KeyMusicVolume, -1f));
                Assert.AreEqual(0.8f, ProgressStore.GetMusicVolume());
                ProgressStore.SubmitScore(0, 0, 50);
                ProgressStore.SubmitScore(0, 1, 30);
                ProgressStore.AddToModeTotal(1, 12);
                ProgressStore.CountModePlay(1);
                ProgressStore.SetUseMetricUnits(false);
                // Changed in the store by hand, without its hash entry.
                PlayerPrefs.SetInt(ProgressStore.BestScoreKey(0, 0), 77);
                PlayerPrefs.Save();

                ServicesHost.Relaunch(ServicesHost.StartBridge());
                GameClock.Set(FirstDay.AddDays(1));
                Launch();
                Assert.AreEqual(2, ProgressStore.GetSessionCount());
                Assert.AreEqual(firstRun, ProgressStore.GetFirstRunDateTime(), "not a first launch");
                Assert.AreEqual(0, ProgressStore.GetBestScore(0, 0), "the edited cell");
                Assert.AreEqual(30, ProgressStore.GetBestScore(0, 1));
                Assert.AreEqual(12, ProgressStore.GetModeTotal(1));
                Assert.AreEqual(1, ProgressStore.GetModePlays(1));
                Assert.IsFalse(ProgressStore.GetUseMetricUnits());
            });
        }

        [Test]
        public void ARejectedFirstRunEntryMakesTheNextLaunchAFirstLaunch()
        {
            RunOnFreshStore(() => {
                ProgressStore.SubmitScore(4, 2, 9);
                PlayerPrefs.SetString(ProgressStore.KeyFirstRunDateTime, "edited");
                Launch();
                Assert.AreEqual(1, ProgressStore.GetSessionCount());
                Assert.AreEqual(0, ProgressStore.GetBestScore(4, 2));
            });
        }

        [Test]
        public void OnlyAHigherScoreOfAnExistingCellIsKeptAndPostedToTheCurrentLeaderboard()
        {
            RunOnFreshStore(() => {
                ServicesHost.GameTest_AllowSignIn(1);
                ServicesHost.StartBridge();
                ServicesHost.GameTest_Settle();
                GameData.CurrentMode = 5;
                GameData.CurrentLevel = 2;
                string board = GameData.LeaderboardIds[5][2];

                ProgressStore.SubmitScore(5, 2, 40);
                ServicesHost.GameTest_Settle();
                Assert.AreEqual(40, ProgressStore.GetBestScore(5, 2));
                Assert.AreEqual("40", ServicesHost.StoredScore(board));

                ProgressStore.SubmitScore(5, 2, 40);
                ProgressStore.SubmitScore(5, 2, 39);
                ServicesHost.GameTest_Settle();
                Assert.AreEqual("|", ServicesHost.QueuedReports, "nothing more posted");
                Assert.AreEqual("40", ServicesHost.StoredScore(board));

                GameData.CurrentMode = 3;
                GameData.CurrentLevel = 0;
                ProgressStore.SubmitScore(3, 0, 5);
                Assert.AreEqual(0, ProgressStore.GetBestScore(3, 0), "the daily mode has no level");
                Assert.IsFalse(PlayerPrefs.HasKey(ProgressStore.BestScoreKey(3, 0)));
                Assert.AreEqual(1, ProgressStore.CountDailyCompletion());
                Assert.AreEqual(0, ProgressStore.GetBestScore(3, 0));
            });
        }

        [Test]
        public void TotalsGrowOnlyByPositiveAmountsAndPlaysByOne()
        {
            RunOnFreshStore(() => {
                string key = ProgressStore.ModeTotalKey(7);
                Assert.AreEqual(0, ProgressStore.AddToModeTotal(7, 0));
                Assert.AreEqual(0, ProgressStore.AddToModeTotal(7, -5));
                Assert.IsFalse(PlayerPrefs.HasKey(key), "nothing written");
                Assert.AreEqual(6, ProgressStore.AddToModeTotal(7, 6));
                Assert.AreEqual(8, ProgressStore.AddToModeTotal(7, 2));
                Assert.AreEqual(8, ProgressStore.AddToModeTotal(7, -1));
                Assert.AreEqual(8, ProgressStore.GetHashedInt(key, 0));
                Assert.AreEqual(1, ProgressStore.CountModePlay(11));
                Assert.AreEqual(2, ProgressStore.CountModePlay(11));
            });
        }

        [Test]
        public void TheDailyRoundIsPlayedTodayOnlyOnTheSameDayOfTheSameYear()
        {
            RunOnFreshStore(() => {
                Assert.IsFalse(ProgressStore.IsDailyPlayedToday());
                ProgressStore.MarkDailyPlayedToday();
                Assert.IsTrue(ProgressStore.IsDailyPlayedToday());
                GameClock.Set(FirstDay.AddDays(1));
                Assert.IsFalse(ProgressStore.IsDailyPlayedToday(), "the next day");
                GameClock.Set(new DateTime(2027, 3, 1, 9, 0, 0));
                Assert.AreEqual(FirstDay.DayOfYear, GameClock.Now.DayOfYear);
                Assert.IsFalse(ProgressStore.IsDailyPlayedToday(), "the same day of the next year");

                GameClock.Set(FirstDay);
                Launch();
                Assert.IsTrue(ProgressStore.IsDailyPlayedToday(), "read back with its year");
                ProgressStore.ResetProgress();
                Assert.IsFalse(ProgressStore.IsDailyPlayedToday());
            });
        }

        [Test]
        public void SavingWithoutPlayersKeepsTheStoredVolumesAndAMissingVolumeReadsAsTheDefault()
        {
            RunOnFreshStore(() => {
                ProgressStore.SetHashedFloat(ProgressStore.KeySoundVolume, 0.3f);
                ProgressStore.Save();
                Assert.AreEqual(0.3f, ProgressStore.GetSoundVolume());
                PlayerPrefs.DeleteKey(ProgressStore.KeyMusicVolume);
                Assert.AreEqual(0.8f, ProgressStore.GetMusicVolume());
            });
        }

        [Test]
        public void AResetDeletesOnlyTheGamesEntriesAndKeepsTheReminderSettingInMemory()
        {
            RunOnFreshStore(() => {
                PlayerPrefs.SetString("other.part.entry", "kept");
                ProgressStore.SubmitScore(0, 3, 12);
                ProgressStore.MarkRatingPromptShown();
                PlatformCommunicator.ScheduleReminder(16, 12, 2026, 19, 30, "remind", "Play");
                Assert.AreEqual(1, ServicesHost.RecordLines("UIKit/LocalNotifications.jsonl").Length);
                ProgressStore.SetRemindersEnabled(false);
                Assert.AreEqual(0, ServicesHost.RecordLines("UIKit/LocalNotifications.jsonl").Length, "cancelled");

                GameClock.Set(FirstDay.AddDays(3));
                ProgressStore.ResetProgress();
                Assert.AreEqual("kept", PlayerPrefs.GetString("other.part.entry", ""));
                Assert.AreEqual(0, ProgressStore.GetBestScore(0, 3));
                Assert.IsFalse(PlayerPrefs.HasKey(ProgressStore.HashKeyFor(ProgressStore.BestScoreKey(0, 3))));
                Assert.IsFalse(ProgressStore.IsRatingPromptShown());
                Assert.AreEqual(0, ProgressStore.GetSessionCount());
                Assert.IsFalse(PlayerPrefs.HasKey(ProgressStore.KeyRemindersEnabled));
                Assert.IsFalse(ProgressStore.GetRemindersEnabled(), "kept in memory");
                Assert.AreEqual(2026, ProgressStore.GetReminderYear(), "kept in memory");
                Launch();
                Assert.IsTrue(ProgressStore.GetRemindersEnabled(), "read as on next launch");
            });
        }
    }
}
