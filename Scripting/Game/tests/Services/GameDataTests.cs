// The game's tables as the embedded table file fills them (this host has no bundle: the daily
// table, a text resource, is missing and filled with record 0).
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace GameTests
{
    public class GameDataTests
    {
        [Test]
        public void LevelNamesAndLeaderboardsHaveTheMarkerInTheSameCellsAndFiftyThreeDistinctIds()
        {
            HashSet<string> ids = new HashSet<string>();
            HashSet<string> levelNames = new HashSet<string>();
            for (int mode = 0; mode < GameData.ModeCount; ++mode)
            {
                for (int level = 0; level < GameData.LevelCount; ++level)
                {
                    bool hasLevel = GameData.LevelNames[mode][level] != GameData.NoneMarker;
                    string id = GameData.LeaderboardIds[mode][level];
                    Assert.AreEqual(hasLevel, id != GameData.NoneMarker, "cell " + mode + "," + level);
                    Assert.AreEqual(hasLevel, GameData.HasLevel(mode, level));
                    if (hasLevel)
                    {
                        Assert.IsTrue(ids.Add(id), "a repeated id " + id);
                        levelNames.Add(GameData.LevelNames[mode][level]);
                    }
                }
            }
            Assert.AreEqual(53, ids.Count);
            Assert.AreEqual(20, levelNames.Count);
            Assert.AreEqual(1, GameData.NoneMarker.Length);
            Assert.IsFalse(GameData.HasLevel(GameData.DailyMode, 0), "the daily mode has no level");
            Assert.IsFalse(GameData.HasLevel(12, 0));
        }

        [Test]
        public void ModesShareTheirLevelNamesAndResourcesAsTheGameNeeds()
        {
            for (int level = 0; level < GameData.LevelCount; ++level)
            {
                Assert.AreEqual(GameData.LevelNames[0][level], GameData.LevelNames[4][level]);
                Assert.AreEqual(GameData.LevelNames[0][level], GameData.LevelNames[5][level]);
            }
            Assert.AreEqual(GameData.ModeNameKeys[5], GameData.LevelNames[2][0]);
            Assert.AreEqual(6, GameData.AnswerCounts[9], "the six level names of mode 0 are the options");
            Assert.AreEqual(1, GameData.AnswerCounts[GameData.DailyMode], "the puzzle spells the day's place");
            Assert.IsTrue(GameData.AnswerCounts[8] >= 2);
            Assert.AreEqual(GameData.NoneMarker, GameData.AnswerAttributes[2]);

            int[] pattern = {1, 2, 1, 1, 1, 1, 3, 4, 2, 1, 1, 1};
            Dictionary<int, string> paths = new Dictionary<int, string>();
            for (int mode = 0; mode < GameData.ModeCount; ++mode)
            {
                string path;
                if (paths.TryGetValue(pattern[mode], out path))
                    Assert.AreEqual(path, GameData.ContentResourcePaths[mode], "mode " + mode);
                else
                    paths[pattern[mode]] = GameData.ContentResourcePaths[mode];
            }
            Assert.AreEqual(4, new HashSet<string>(paths.Values).Count);
            Assert.AreEqual(12, new HashSet<string>(GameData.ModeNameKeys).Count);
            Assert.AreEqual(12, new HashSet<string>(GameData.ModeIconNames).Count);
        }

        [Test]
        public void GroupColoursAndTheDailyTableHaveTheirSizes()
        {
            Assert.AreEqual(new Color(64 / 255f, 194 / 255f, 16 / 255f, 1f), GameData.GroupColors[0]);
            Assert.AreEqual(new Color(217 / 255f, 64 / 255f, 144 / 255f, 1f), GameData.GroupColors[2]);
            Assert.AreEqual(Color.white, GameData.GroupTextColors[1]);
            Assert.AreEqual(GameData.GroupCount, GameData.GroupNameKeys.Length);
            Assert.AreEqual(GameData.DaysInYear, GameData.DailyRecordTable.Length);
            foreach (int record in GameData.DailyRecordTable)
                Assert.IsTrue(record >= 0, "a record index");
        }
    }
}
