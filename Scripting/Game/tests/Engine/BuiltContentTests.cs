// The content provider on the game's generated content: every mode and level asks 200 questions
// without an error, each with its full number of distinct options and the right answer among
// them. The content is read as the build's content generator wrote it (GameContent/ of the
// build tree).
using System;
using System.Collections.Generic;
using System.IO;
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class BuiltContentTests
    {
        const int QuestionsPerLevel = 200;
        /// The map frame's units per degree and its seam (the map runs east from it once round):
        /// mode 2 compares places by their distance on the map.
        const float MapUnitsPerDegree = 25f;
        const float MapSeamLongitude = -169f;

        /// The tests run in the build tree's scripting folder.
        static string ContentFolder
        {
            get { return Path.Combine(Path.GetDirectoryName(Environment.CurrentDirectory), "GameContent"); }
        }

        static readonly Dictionary<string, Vector2> s_Centres = new Dictionary<string, Vector2>();

        static bool CentreOfPlace(string shapeName, out Vector2 centre)
        {
            return s_Centres.TryGetValue(shapeName ?? "", out centre);
        }

        static void UseBuiltContent(int mode)
        {
            string file = Path.Combine(ContentFolder, GameData.ContentResourcePaths[mode] + ".xml");
            Assert.IsTrue(File.Exists(file), "the generated content " + file + " is missing");
            ContentProvider.Records = ContentProvider.ParseRecords(File.ReadAllText(file), file);
            ContentProvider.PrepareOrder();
            s_Centres.Clear();
            foreach (Dictionary<string, string> record in ContentProvider.Records)
            {
                float lat, lon;
                string shape = ContentProvider.Attr(record, ContentProvider.AttrShape);
                if (shape != null && ContentProvider.TryParseNumber(ContentProvider.Attr(record, ContentProvider.AttrLatitude), out lat) &&
                    ContentProvider.TryParseNumber(ContentProvider.Attr(record, ContentProvider.AttrLongitude), out lon))
                    s_Centres[shape] = new Vector2((lon < MapSeamLongitude ? lon + 360f : lon) * MapUnitsPerDegree,
                                                   lat * MapUnitsPerDegree);
            }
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
            ContentProvider.ShapeCentre = CentreOfPlace;
            GameData.CurrentMode = mode;
            UseBuiltContent(mode);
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
                            Assert.IsTrue(ContentProvider.CorrectDistance > 0f && !float.IsNaN(ContentProvider.CorrectDistance), where);
                    }
                }
            }
            GameClock.Reset();
        }

        [Test]
        public void EveryLevelOfTheFirstGroupsModesAsks200QuestionsWithDistinctOptions()
        {
            for (int mode = 0; mode < 4; ++mode)
                AskEveryLevelOf(mode);
        }

        [Test]
        public void EveryLevelOfTheSecondGroupsModesAsks200QuestionsWithDistinctOptions()
        {
            for (int mode = 4; mode < 8; ++mode)
                AskEveryLevelOf(mode);
        }

        [Test]
        public void EveryLevelOfTheThirdGroupsModesAsks200QuestionsWithDistinctOptions()
        {
            for (int mode = 8; mode < 12; ++mode)
                AskEveryLevelOf(mode);
        }
    }
}
