// The content provider on a copy of the game's own content cut down to nine central European
// countries (the records and string-table lines as the generator writes them), damaged: a string
// table cut short, records naming map shapes the map does not have. No question shows a raw key
// or frames a shape that is not there, and what was left out is logged once.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class DamagedContentTests
    {
        const int Questions = 60;

        static readonly string[] Countries = {
            "<Place name=\"place.AT\" shape=\"Shape_AT\" info=\"info.AT\" value=\"83901\" valueB=\"1820\" level=\"LevelEurope\" category=\"country\" levelTerritory=\"-\" levelContinent=\"LevelIntermediate\" levelOutline=\"LevelIntermediate\" levelCapital=\"LevelIntermediate\" capital=\"capital.AT\" lat=\"47.586\" lon=\"14.126\"/>",
            "<Place name=\"place.CZ\" shape=\"Shape_CZ\" info=\"info.CZ\" value=\"78487\" valueB=\"1506\" level=\"LevelEurope\" category=\"country\" levelTerritory=\"-\" levelContinent=\"LevelIntermediate\" levelOutline=\"LevelIntermediate\" levelCapital=\"LevelIntermediate\" capital=\"capital.CZ\" lat=\"49.733\" lon=\"15.312\"/>",
            "<Place name=\"place.DE\" shape=\"Shape_DE\" info=\"info.DE\" value=\"356161\" valueB=\"2635\" valueC=\"1450\" level=\"LevelEurope\" category=\"country\" levelTerritory=\"-\" levelContinent=\"LevelBeginner\" levelOutline=\"LevelBeginner\" levelCapital=\"LevelBeginner\" capital=\"capital.DE\" lat=\"51.088\" lon=\"10.372\"/>",
            "<Place name=\"place.HR\" shape=\"Shape_HR\" info=\"info.HR\" value=\"54417\" valueB=\"1488\" valueC=\"1757\" level=\"LevelEurope\" category=\"country\" levelTerritory=\"-\" levelContinent=\"LevelIntermediate\" levelOutline=\"LevelIntermediate\" levelCapital=\"LevelIntermediate\" capital=\"capital.HR\" lat=\"45.160\" lon=\"16.424\"/>",
            "<Place name=\"place.HU\" shape=\"Shape_HU\" info=\"info.HU\" value=\"92965\" valueB=\"1486\" level=\"LevelEurope\" category=\"country\" levelTerritory=\"-\" levelContinent=\"LevelIntermediate\" levelOutline=\"LevelIntermediate\" levelCapital=\"LevelIntermediate\" capital=\"capital.HU\" lat=\"47.163\" lon=\"19.396\"/>",
            "<Place name=\"place.IT\" shape=\"Shape_IT\" info=\"info.IT\" value=\"300269\" valueB=\"1386\" valueC=\"4760\" level=\"LevelEurope\" category=\"country\" levelTerritory=\"-\" levelContinent=\"LevelIntermediate\" levelOutline=\"LevelIntermediate\" levelCapital=\"LevelIntermediate\" capital=\"capital.IT\" lat=\"43.530\" lon=\"12.148\"/>",
            "<Place name=\"place.PL\" shape=\"Shape_PL\" info=\"info.PL\" value=\"312559\" valueB=\"2200\" valueC=\"532\" level=\"LevelEurope\" category=\"country\" levelTerritory=\"-\" levelContinent=\"LevelIntermediate\" levelOutline=\"LevelIntermediate\" levelCapital=\"LevelIntermediate\" capital=\"capital.PL\" lat=\"52.128\" lon=\"19.390\"/>",
            "<Place name=\"place.SI\" shape=\"Shape_SI\" info=\"info.SI\" value=\"20198\" valueB=\"805\" valueC=\"14\" level=\"LevelEurope\" category=\"country\" levelTerritory=\"-\" levelContinent=\"LevelAdvanced\" levelOutline=\"LevelAdvanced\" levelCapital=\"LevelAdvanced\" capital=\"capital.SI\" lat=\"46.116\" lon=\"14.805\"/>",
            "<Place name=\"place.SK\" shape=\"Shape_SK\" info=\"info.SK\" value=\"48339\" valueB=\"1151\" level=\"LevelEurope\" category=\"country\" levelTerritory=\"-\" levelContinent=\"LevelIntermediate\" levelOutline=\"LevelIntermediate\" levelCapital=\"LevelIntermediate\" capital=\"capital.SK\" lat=\"48.705\" lon=\"19.479\"/>"
        };

        static readonly string[] MarkedPlaces = {
            "<Place name=\"continent.LevelEurope\" shape=\"Point_LevelEurope\" labelShape=\"Shape_LevelEurope\" level=\"-\" category=\"continent\" lat=\"50.975\" lon=\"13.908\"/>",
            "<Place name=\"place.AT\" shape=\"Point_AT\" labelShape=\"Shape_AT\" level=\"LevelEurope\" category=\"country\" lat=\"47.586\" lon=\"14.126\"/>",
            "<Place name=\"place.CZ\" shape=\"Point_CZ\" labelShape=\"Shape_CZ\" level=\"LevelEurope\" category=\"country\" lat=\"49.733\" lon=\"15.312\"/>",
            "<Place name=\"place.DE\" shape=\"Point_DE\" labelShape=\"Shape_DE\" level=\"LevelEurope\" category=\"country\" lat=\"51.088\" lon=\"10.372\"/>",
            "<Place name=\"place.HR\" shape=\"Point_HR\" labelShape=\"Shape_HR\" level=\"LevelEurope\" category=\"country\" lat=\"45.160\" lon=\"16.424\"/>",
            "<Place name=\"place.HU\" shape=\"Point_HU\" labelShape=\"Shape_HU\" level=\"LevelEurope\" category=\"country\" lat=\"47.163\" lon=\"19.396\"/>",
            "<Place name=\"place.IT\" shape=\"Point_IT\" labelShape=\"Shape_IT\" level=\"LevelEurope\" category=\"country\" lat=\"43.530\" lon=\"12.148\"/>",
            "<Place name=\"place.PL\" shape=\"Point_PL\" labelShape=\"Shape_PL\" level=\"LevelEurope\" category=\"country\" lat=\"52.128\" lon=\"19.390\"/>",
            "<Place name=\"place.SI\" shape=\"Point_SI\" labelShape=\"Shape_SI\" level=\"LevelEurope\" category=\"country\" lat=\"46.116\" lon=\"14.805\"/>",
            "<Place name=\"place.SK\" shape=\"Point_SK\" labelShape=\"Shape_SK\" level=\"LevelEurope\" category=\"country\" lat=\"48.705\" lon=\"19.479\"/>"
        };

        static readonly string[] EnglishLines = {
            "// Generated from the public data: place names, capitals, information lines, continents.",
            "capital.AT = Vienna",
            "capital.CZ = Prague",
            "capital.DE = Berlin",
            "capital.HR = Zagreb",
            "capital.HU = Budapest",
            "capital.IT = Rome",
            "capital.PL = Warsaw",
            "capital.SI = Ljubljana",
            "capital.SK = Bratislava",
            "continent.LevelEurope = Europe",
            "info.AT = Capital: Vienna. Area: 83,901 km²",
            "info.CZ = Capital: Prague. Area: 78,487 km²",
            "info.DE = Capital: Berlin. Area: 356,161 km²",
            "info.FO = Part of Denmark. Area: 1,036 km²",
            "info.HR = Capital: Zagreb. Area: 54,417 km²",
            "info.HU = Capital: Budapest. Area: 92,965 km²",
            "info.IM = Part of United Kingdom. Area: 562 km²",
            "info.IT = Capital: Rome. Area: 300,269 km²",
            "info.PL = Capital: Warsaw. Area: 312,559 km²",
            "info.SI = Capital: Ljubljana. Area: 20,198 km²",
            "info.SK = Capital: Bratislava. Area: 48,339 km²",
            "place.AT = Austria",
            "place.CZ = Czechia",
            "place.DE = Germany",
            "place.FO = Faroe Islands",
            "place.HR = Croatia",
            "place.HU = Hungary",
            "place.IM = Isle of Man",
            "place.IT = Italy",
            "place.PL = Poland",
            "place.SI = Slovenia",
            "place.SK = Slovakia"
        };
        static string Document(string[] records)
        {
            return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Content>\n  " + string.Join("\n  ", records) +
                   "\n</Content>\n";
        }

        /// The English table, its lines from the one starting with cutAt on cut off.
        static void UseEnglishCutAt(string cutAt)
        {
            List<string> kept = new List<string>();
            foreach (string line in EnglishLines)
            {
                if (line.StartsWith(cutAt))
                    break;
                kept.Add(line);
            }
            Assert.IsTrue(kept.Count < EnglishLines.Length, "the table is cut");
            Assert.IsTrue(EngineHost.CreateTextAsset(LanguageHelper.DefaultLanguageName, string.Join("\n", kept.ToArray()), true));
            UIStringTable.Shared.activeLanguage = LanguageHelper.DefaultLanguageName;
        }

        /// The map root with one object for each map shape the records name.
        static void BuildMapOf(params string[][] documents)
        {
            GameObject map = new GameObject(GameSceneNames.MapRoot);
            Dictionary<string, bool> made = new Dictionary<string, bool>();
            foreach (string[] records in documents)
            {
                foreach (Dictionary<string, string> record in ContentProvider.ParseRecords(Document(records), "excerpt"))
                {
                    foreach (string attribute in new[] {ContentProvider.AttrShape, ContentProvider.AttrLabelShape})
                    {
                        string shape = ContentProvider.Attr(record, attribute);
                        if (shape == null || made.ContainsKey(shape))
                            continue;
                        made[shape] = true;
                        new GameObject(shape).transform.parent = map.transform;
                    }
                }
            }
        }

        /// The records as the mode's content resource, loaded as a round loads it.
        static void Load(int mode, int level, string[] records)
        {
            GameData.CurrentMode = mode;
            GameData.CurrentLevel = level;
            Assert.IsTrue(EngineHost.CreateTextAsset(GameData.ContentResourcePaths[mode], Document(records), true));
            ContentProvider.LoadContent();
        }

        static string[] Replaced(string[] records, string from, string to)
        {
            string[] damaged = (string[])records.Clone();
            for (int i = 0; i < damaged.Length; ++i)
                damaged[i] = damaged[i].Replace(from, to);
            return damaged;
        }

        static void Found(string shape, string where)
        {
            if (!string.IsNullOrEmpty(shape))
                Assert.IsNotNull(GameObject.Find(shape), where + ": " + shape + " is on the map");
        }

        /// Asks the questions, twice over: a second load of the same content (the next round) logs
        /// nothing new. Returns the options shown, each once.
        static List<string> AskTwoRounds(int mode, int level, string[] records, string[] logged)
        {
            List<string> shown = new List<string>();
            Load(mode, level, records);
            using (LogRecorder log = new LogRecorder())
            {
                for (int round = 0; round < 2; ++round)
                {
                    if (round > 0)
                        ContentProvider.LoadContent();
                    for (int question = 0; question < Questions; ++question)
                    {
                        string where = "mode " + mode + " round " + round + " question " + question;
                        List<string> options = ContentProvider.NextQuestion();
                        Assert.AreEqual(GameData.AnswerCounts[mode], options.Count, where + ": " + log.lastError);
                        foreach (string option in options)
                        {
                            Assert.IsTrue(LanguageHelper.HasText(option), where + " shows the raw key " + option);
                            if (!shown.Contains(option))
                                shown.Add(option);
                        }
                        Assert.IsTrue(LanguageHelper.HasText(ContentProvider.GetQuestionKey()), where);
                        Assert.IsTrue(LanguageHelper.HasText(ContentProvider.GetInfoKey()) || ContentProvider.GetInfoKey() == "", where);
                        Found(ContentProvider.GetTargetName(), where);
                        Found(ContentProvider.GetAnswerShapeName(), where);
                    }
                }
                Assert.AreEqual(1, log.errorCount, "logged once: " + log.lastError);
                foreach (string part in logged)
                    Assert.IsTrue(log.lastError.Contains(part), "'" + part + "' in: " + log.lastError);
            }
            return shown;
        }

        [Test]
        public void ACutStringTableLeavesOutTheRecordsWhoseKeysItLacksAndSaysSoOnce()
        {
            UseEnglishCutAt("place.SI");
            BuildMapOf(Countries, MarkedPlaces);
            List<string> shown = AskTwoRounds(0, 0, Countries,
                                                 new[] {"The content Content/Countries: the English string table has no text for 2 of the keys it names " +
                                                        "(place.SI, place.SK); 2 records are left out of mode 0"});
            Assert.AreEqual(7, shown.Count, "every other country is asked: " + string.Join(" ", shown.ToArray()));
            shown = AskTwoRounds(1, 5, MarkedPlaces, new[] {"Content/MarkedPlaces", "place.SI, place.SK"});
            Assert.IsTrue(shown.Contains("continent.LevelEurope"), "the continent is still asked");
        }

        [Test]
        public void RecordsNamingMapShapesThatTheMapLacksAreLeftOutAndSaidOnce()
        {
            string[] countries = Replaced(Countries, "shape=\"Shape_SI\"", "shape=\"Shape_XS\"");
            string[] marked = Replaced(MarkedPlaces, "labelShape=\"Shape_HU\"", "labelShape=\"Shape_HUN\"");
            BuildMapOf(Countries, MarkedPlaces);
            List<string> shown = AskTwoRounds(0, 0, countries,
                                                 new[] {"The content Content/Countries: the map has no object for 1 of the shapes it " +
                                                        "names (Shape_XS); 1 record is left out of mode 0"});
            Assert.IsFalse(shown.Contains("place.SI"), "the place without its shape is no option either");
            Assert.AreEqual(8, shown.Count);
            shown = AskTwoRounds(1, 5, marked, new[] {"Content/MarkedPlaces", "(Shape_HUN)", "mode 1"});
            Assert.IsFalse(shown.Contains("place.HU"));
        }

        [Test]
        public void ShapesMissingFromAnUnshownMapAndKeysWithoutALoadedLanguageAreNotChecked()
        {
            // Without a string table every key is its own text, and without the map nothing is
            // framed: neither makes a record unshowable.
            Load(0, 0, Replaced(Countries, "shape=\"Shape_SI\"", "shape=\"Shape_XS\""));
            using (LogRecorder log = new LogRecorder())
            {
                List<string> asked = new List<string>();
                for (int question = 0; question < Questions; ++question)
                    foreach (string option in ContentProvider.NextQuestion())
                        if (!asked.Contains(option))
                            asked.Add(option);
                Assert.AreEqual(0, log.errorCount, log.lastError);
                Assert.AreEqual(9, asked.Count);
            }
        }
    }
}
