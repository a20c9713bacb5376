// The content provider on the game's baked content and map: every mode and level asks 200
// questions without an error, each with its full number of distinct options and the right
// answer among them. The content is loaded as a round loads it (the modes' text resources and the
// daily table), and the comparison mode measures its places on the built map level.
using System;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace GameMapTests
{
    public class BuiltContentTests
    {
        const int QuestionsPerLevel = 200;
        const int LoadFrames = 10;

        static void LoadTheMap()
        {
            Application.LoadLevelAdditive("Map");
            for (int frame = 0; frame < LoadFrames && GameObject.Find(GameSceneNames.MapRoot) == null; ++frame)
                EngineHost.StepFrames(1);
            Assert.IsNotNull(GameObject.Find(GameSceneNames.MapRoot), "the map level is in");
        }

        static int OptionCount(int mode)
        {
            if (mode == 2)
                return 2;
            if (mode == 9)
                return GameData.LevelCount;
            return GameData.AnswerCounts[mode];
        }

        static void AskEveryLevelOf(int mode)
        {
            GameData.CurrentMode = mode;
            using (LogRecorder log = new LogRecorder())
            {
                ContentProvider.LoadContent();
                Assert.AreEqual(0, log.errorCount, "mode " + mode + " loads: " + log.lastError);
            }
            Assert.IsTrue(ContentProvider.Records.Count > 0, "mode " + mode + " has records");
            for (int level = 0; level < GameData.LevelCount; ++level)
            {
                if (mode != GameData.DailyMode && !GameData.HasLevel(mode, level))
                    continue;
                if (mode == GameData.DailyMode && level > 0)
                    break;
                GameData.CurrentLevel = level;
                ContentProvider.LastRecordName = "";
                ContentProvider.PrepareOrder();
                string where = "mode " + mode + " level " + level;
                using (LogRecorder log = new LogRecorder())
                {
                    for (int question = 0; question < QuestionsPerLevel; ++question)
                    {
                        if (mode == GameData.DailyMode)
                            GameClock.Set(new DateTime(2024, 1, 1).AddDays(question));
                        List<string> options = ContentProvider.NextQuestion();
                        Assert.AreEqual(0, log.errorCount, where + ": " + log.lastError);
                        Assert.AreEqual(OptionCount(mode), options.Count, where);
                        for (int i = 0; i < options.Count; ++i)
                        {
                            Assert.IsTrue(!string.IsNullOrEmpty(options[i]), where + " option " + i + " is empty");
                            Assert.AreEqual(i, options.IndexOf(options[i]), where + " repeats " + options[i]);
                        }
                        int correct = ContentProvider.CorrectIndex;
                        Assert.IsTrue(correct >= 0 && correct < options.Count, where + " correct index " + correct);
                        if (mode == 8)
                        {
                            Assert.IsTrue(ContentProvider.CorrectDistance > 0f && !float.IsNaN(ContentProvider.CorrectDistance), where);
                            // The question is the distance between the first two options: the place
                            // asked about is one of them.
                            Assert.IsTrue(correct < 2, where + ": the place asked about is option " + correct);
                        }
                        if (mode == 2 || mode == 8)
                            Assert.IsNotNull(GameObject.Find(ContentProvider.GetSecondTargetName()), where + " second place on the map");
                    }
                }
            }
            GameClock.Reset();
        }

        [Test]
        public void EveryLevelOfTheFirstGroupsModesAsks200QuestionsWithDistinctOptions()
        {
            LoadTheMap();
            for (int mode = 0; mode < 4; ++mode)
                AskEveryLevelOf(mode);
        }

        [Test]
        public void EveryLevelOfTheSecondGroupsModesAsks200QuestionsWithDistinctOptions()
        {
            LoadTheMap();
            for (int mode = 4; mode < 8; ++mode)
                AskEveryLevelOf(mode);
        }

        [Test]
        public void EveryLevelOfTheThirdGroupsModesAsks200QuestionsWithDistinctOptions()
        {
            LoadTheMap();
            for (int mode = 8; mode < 12; ++mode)
                AskEveryLevelOf(mode);
        }

        [Test]
        public void TheDailyTableNamesAValidRecordEveryDay()
        {
            GameData.CurrentMode = GameData.DailyMode;
            ContentProvider.LoadContent();
            Assert.AreEqual(GameData.DaysInYear, GameData.DailyRecordTable.Length);
            foreach (int index in GameData.DailyRecordTable)
                Assert.IsTrue(index >= 0 && index < ContentProvider.Records.Count, "record " + index);
        }
    }
}
