// The content provider on small content documents: the daily record by the date, no two general
// questions in a row of one place, the comparison and continent questions, the language's left-out
// places, the distance, content that cannot fill a question, and documents that bring a type
// definition.
using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using System.Text;
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class ContentProviderTests
    {
        [DllImport("__Internal")] static extern void GameEngineTest_SetDeviceLanguage(string language);

        static string Document(IEnumerable<string> records)
        {
            StringBuilder xml = new StringBuilder("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Content>\n");
            foreach (string record in records)
                xml.Append("  <Place ").Append(record).Append("/>\n");
            return xml.Append("  <Other name=\"not a record\"/>\n</Content>\n").ToString();
        }

        /// Plays the mode and level on the document: the first document of a test is its mode's
        /// content resource (loaded as a round loads it), later ones replace the records as a load
        /// does, since a resource stays for the whole run.
        static void Load(int mode, int level, string xml)
        {
            GameData.CurrentMode = mode;
            GameData.CurrentLevel = level;
            if (s_ResourceMade)
            {
                ContentProvider.Records = ContentProvider.ParseRecords(xml, "fixture");
                ContentProvider.PrepareOrder();
                return;
            }
            Assert.IsTrue(EngineHost.CreateTextAsset(GameData.ContentResourcePaths[mode], xml, true));
            s_ResourceMade = true;
            ContentProvider.LoadContent();
        }

        static bool s_ResourceMade;

        static string Place(string name, string level)
        {
            return "name=\"" + name + "\" shape=\"Shape_" + name + "\" level=\"" + level + "\" category=\"country\"";
        }

        static List<string> Places(int count, string level)
        {
            List<string> records = new List<string>();
            for (int i = 0; i < count; ++i)
                records.Add(Place("place.P" + i, level));
            return records;
        }

        static string Europe
        {
            get { return GameData.LevelNames[0][0]; }
        }

        /// The daily table resource the game's tables name, given before the tables are read (again):
        /// day d names record 2d + 1 (mod 400), so every day has a record of its own.
        const string DailyTablePath = "Content/DailyRecordTable";
        const int DailyRecords = 400;

        static int DailyRecordOfDay(int day)
        {
            return (2 * day + 1) % DailyRecords;
        }

        [Test]
        public void TheDailyRoundTakesTheRecordOfTheDayTableAndNeverSkipsIt()
        {
            StringBuilder table = new StringBuilder("# a record a day\n");
            for (int day = 1; day <= GameData.DaysInYear; ++day)
                table.Append(DailyRecordOfDay(day)).Append(day % 10 == 0 ? "\n" : " ");
            Assert.IsTrue(EngineHost.CreateTextAsset(DailyTablePath, table.ToString(), true));
            StaticState.StartOver(typeof(GameData));
            Assert.AreEqual(DailyTablePath, GameData.DailyRecordTablePath);
            Load(GameData.DailyMode, 0, Document(Places(DailyRecords, "-")));
            for (int i = 0; i < ContentProvider.Order.Length; ++i)
                Assert.AreEqual(i, ContentProvider.Order[i], "the daily order is the document's");

            DateTime[] days = {new DateTime(2025, 1, 1), new DateTime(2025, 12, 31), new DateTime(2024, 12, 31),
                               new DateTime(2024, 2, 29)};
            int[] dayNumbers = {1, 365, 366, 60};
            for (int i = 0; i < days.Length; ++i)
            {
                GameClock.Set(days[i]);
                string expected = "place.P" + DailyRecordOfDay(dayNumbers[i]);
                for (int repeat = 0; repeat < 2; ++repeat)
                {
                    List<string> options = ContentProvider.NextQuestion();
                    Assert.AreEqual(expected, ContentProvider.GetQuestionKey(), days[i].ToString("yyyy-MM-dd"));
                    Assert.AreEqual(1, options.Count);
                    Assert.AreEqual(expected, options[ContentProvider.CorrectIndex], "the day's name, asked again the same day");
                }
            }
            GameClock.Reset();
        }

        [Test]
        public void ADailyRecordLeftOutForTheLanguageGivesTheNextRecordWithALoggedError()
        {
            GameEngineTest_SetDeviceLanguage("zh");
            int day = GameData.DailyRecordTable[0];
            List<string> records = Places(day + 2, "-");
            records[day] = Place(ContentProvider.ExcludedNameA, "-");
            Load(GameData.DailyMode, 0, Document(records));
            GameClock.Set(new DateTime(2025, 1, 1));
            using (LogRecorder log = new LogRecorder())
            {
                List<string> options = ContentProvider.NextQuestion();
                Assert.AreEqual("place.P" + (day + 1), ContentProvider.GetQuestionKey());
                Assert.AreEqual("place.P" + (day + 1), options[ContentProvider.CorrectIndex]);
                Assert.AreEqual(1, log.Count(LogType.Error, "is left out"));
            }
            GameClock.Reset();
        }

        [Test]
        public void TwoGeneralQuestionsInARowNeverShareAName()
        {
            List<string> records = Places(5, Europe);
            records.Add(Place("place.P0", Europe));
            Load(0, 0, Document(records));
            string previous = null;
            for (int question = 0; question < 300; ++question)
            {
                List<string> options = ContentProvider.NextQuestion();
                string name = ContentProvider.GetQuestionKey();
                Assert.IsTrue(previous != name, "question " + question + " repeats " + name);
                Assert.AreEqual(name, ContentProvider.LastRecordName);
                Assert.AreEqual(GameData.AnswerCounts[0], options.Count);
                Assert.AreEqual(name, options[ContentProvider.CorrectIndex]);
                previous = name;
            }
        }

        static bool AtOrigin(string shapeName, out Vector2 centre)
        {
            centre = Vector2.zero;
            return !string.IsNullOrEmpty(shapeName);
        }

        [Test]
        public void AComparisonIsRightForTheLargerNumberAndForTheAskedPlaceOnATie()
        {
            ContentProvider.ShapeCentre = AtOrigin;
            string[][] cases = {new[] {"10", "20"}, new[] {"20", "10"}, new[] {"7", "7"}};
            foreach (string[] values in cases)
            {
                Load(2, 0, Document(new[] {"name=\"place.A\" shape=\"Shape_A\" category=\"country\" value=\"" + values[0] + "\"",
                                           "name=\"place.B\" shape=\"Shape_B\" category=\"country\" value=\"" + values[1] + "\""}));
                ContentProvider.LastRecordName = "";
                for (int question = 0; question < 20; ++question)
                {
                    List<string> options = ContentProvider.NextQuestion();
                    Assert.AreEqual(2, options.Count);
                    string asked = ContentProvider.GetQuestionKey();
                    string other = asked == "place.A" ? "place.B" : "place.A";
                    string expected = values[0] == values[1] ? asked : (float.Parse(values[0]) > float.Parse(values[1]) ? "place.A" : "place.B");
                    Assert.AreEqual(expected, options[ContentProvider.CorrectIndex], values[0] + " against " + values[1]);
                    Assert.AreEqual("Shape_" + other.Substring(6), ContentProvider.GetSecondTargetName());
                    int askedIndex = options.IndexOf(asked);
                    Assert.AreEqual(values[asked == "place.A" ? 0 : 1], ContentProvider.GetComparisonText(askedIndex));
                    Assert.AreEqual("", ContentProvider.LastRecordName, "comparisons keep the last general name");
                }
            }
            Assert.AreEqual("", ContentProvider.GetComparisonText(2));
        }

        [Test]
        public void AComparedNumberIsPlainAtTheFirstLevelAndInTheUnitTemplateAtTheOthers()
        {
            ContentProvider.ShapeCentre = AtOrigin;
            Assert.IsTrue(EngineHost.CreateTextAsset(LanguageHelper.DefaultLanguageName,
                                                     ContentProvider.PairValueTemplateKey + " = " + ContentProvider.ValuePlaceholder +
                                                         " km\nplace.A = A\nplace.B = B\n",
                                                     true));
            UIStringTable.Shared.activeLanguage = LanguageHelper.DefaultLanguageName;
            string[] records = {"name=\"place.A\" shape=\"Shape_A\" category=\"country\" value=\"1234567\" valueB=\"8850.5\"",
                                "name=\"place.B\" shape=\"Shape_B\" category=\"country\" value=\"12\" valueB=\"3\""};
            Load(2, 0, Document(records));
            List<string> options = ContentProvider.NextQuestion();
            Assert.AreEqual("1,234,567", ContentProvider.GetComparisonText(options.IndexOf("place.A")));
            Load(2, 1, Document(records));
            options = ContentProvider.NextQuestion();
            Assert.AreEqual("8,851 km", ContentProvider.GetComparisonText(options.IndexOf("place.A")));
            Assert.AreEqual("3 km", ContentProvider.GetComparisonText(options.IndexOf("place.B")));
        }

        [Test]
        public void AComparisonPartnerLiesWithinReachAndComparedNumbersMustBePositive()
        {
            ContentProvider.ShapeCentre = (string name, out Vector2 centre) =>
            {
                centre = name == "Shape_Far" ? new Vector2(ContentProvider.MaxPartnerDistance + 1f, 0f) : Vector2.zero;
                return true;
            };
            Load(2, 1, Document(new[] {
                "name=\"place.A\" shape=\"Shape_A\" category=\"country\" valueB=\"5\"",
                "name=\"place.B\" shape=\"Shape_B\" category=\"country\" valueB=\"6\"",
                "name=\"place.Zero\" shape=\"Shape_Zero\" category=\"country\" valueB=\"0\"",
                "name=\"place.None\" shape=\"Shape_None\" category=\"country\"",
                "name=\"place.Micro\" shape=\"Shape_Micro\" category=\"microstate\" valueB=\"9\"",
                "name=\"place.Far\" shape=\"Shape_Far\" category=\"country\" valueB=\"9\""}));
            using (LogRecorder log = new LogRecorder())
            {
                for (int question = 0; question < 40; ++question)
                {
                    List<string> options = ContentProvider.NextQuestion();
                    Assert.AreEqual(2, options.Count);
                    CollectionAssert(options, new[] {"place.A", "place.B"});
                }
                Assert.IsTrue(log.Count(LogType.Error, "place.Far") > 0, "the far place finds no partner, logged");
            }
        }

        static void CollectionAssert(List<string> options, string[] allowed)
        {
            foreach (string option in options)
                Assert.IsTrue(Array.IndexOf(allowed, option) >= 0, "unexpected option " + option);
        }

        [Test]
        public void AContinentQuestionOffersTheSixLevelsOfModeZeroInOrder()
        {
            string beginner = GameData.LevelNames[9][0];
            List<string> records = new List<string>();
            for (int i = 0; i < GameData.LevelCount; ++i)
                records.Add("name=\"place.C" + i + "\" level=\"" + GameData.LevelNames[0][i] + "\" category=\"country\" levelContinent=\"" +
                            beginner + "\"");
            records.Add("name=\"place.Nowhere\" level=\"LevelAntarctica\" category=\"country\" levelContinent=\"" + beginner + "\"");
            records.Add("name=\"place.Micro\" level=\"" + Europe + "\" category=\"microstate\" levelContinent=\"" + beginner + "\"");
            records.Add("name=\"place.Out\" level=\"" + Europe + "\" category=\"country\" levelContinent=\"-\"");
            Load(9, 0, Document(records));
            for (int question = 0; question < 60; ++question)
            {
                List<string> options = ContentProvider.NextQuestion();
                Assert.AreEqual(string.Join(",", GameData.LevelNames[0]), string.Join(",", options.ToArray()));
                string asked = ContentProvider.GetQuestionKey();
                Assert.IsTrue(asked.StartsWith("place.C"), "refused: " + asked);
                Assert.AreEqual(int.Parse(asked.Substring(7)), ContentProvider.CorrectIndex);
            }
        }

        [Test]
        public void TheChineseSystemLanguageNeverShowsTheTwoLeftOutNames()
        {
            GameEngineTest_SetDeviceLanguage("zh-Hans");
            Assert.AreEqual(ContentProvider.ExcludingLanguage, (int)Application.systemLanguage);
            List<string> records = Places(4, Europe);
            records.Add(Place(ContentProvider.ExcludedNameA, Europe));
            records.Add(Place(ContentProvider.ExcludedNameB, Europe));
            Load(0, 0, Document(records));
            for (int question = 0; question < 200; ++question)
            {
                List<string> options = ContentProvider.NextQuestion();
                Assert.AreEqual(4, options.Count);
                foreach (string shown in options)
                    Assert.IsTrue(shown != ContentProvider.ExcludedNameA && shown != ContentProvider.ExcludedNameB, shown);
            }
        }

        [Test]
        public void TheGreatCircleDistanceIsHalfTheCircumferenceForOppositePointsAndStaysFinite()
        {
            // Half the circumference of a sphere of radius 6378.1 km: 20037.39.
            Assert.AreNear(6378.1 * Math.PI, ContentProvider.GreatCircleDistanceKm(0f, 0f, 0f, 180f), 0.01);
            Assert.AreEqual(0f, ContentProvider.GreatCircleDistanceKm(12f, 34f, 12f, 34f));
            float[][] nearOpposite = {
                new[] {0f, 0f, 0f, 179.9999f}, new[] {45f, 10f, -45f, -170f}, new[] {90f, 0f, -90f, 0f},
                new[] {-33.3f, 151.2f, 33.3f, -28.8f}, new[] {0.0001f, 0f, -0.0001f, 180f}, new[] {89.9999f, 0f, -89.9999f, 180f}};
            // Points whose haversine term rounds to just above 1 in single precision.
            float lonA = -158.500229f, lonB = 86.11378f;
            float[][] roundedPast = {new[] {67.47489f, lonA, -67.47489f, lonA + 180f}, new[] {-21.4419937f, lonB, 21.4419937f, lonB + 180f}};
            List<float[]> cases = new List<float[]>(nearOpposite);
            cases.AddRange(roundedPast);
            foreach (float[] p in cases)
            {
                float distance = ContentProvider.GreatCircleDistanceKm(p[0], p[1], p[2], p[3]);
                Assert.IsFalse(float.IsNaN(distance) || float.IsInfinity(distance), p[0] + "," + p[1] + " to " + p[2] + "," + p[3]);
                Assert.IsTrue(distance > 20000f && distance <= 20037.4f, "distance " + distance);
            }
        }

        [Test]
        public void ADistanceQuestionMeasuresBetweenItsTwoPlaces()
        {
            Load(8, 0, Document(new[] {
                "name=\"place.A\" shape=\"Point_A\" level=\"" + Europe + "\" lat=\"0\" lon=\"0\"",
                "name=\"place.B\" shape=\"Point_B\" level=\"" + Europe + "\" lat=\"0\" lon=\"90\"",
                "name=\"place.C\" shape=\"Point_C\" level=\"" + Europe + "\" lat=\"45.5\" lon=\"10.25\""}));
            for (int question = 0; question < 20; ++question)
            {
                List<string> options = ContentProvider.NextQuestion();
                Assert.AreEqual(GameData.AnswerCounts[8] > 2 ? 3 : 2, options.Count, "as many as the content has");
                Assert.AreEqual("", ContentProvider.GetAnswerShapeName());
                string second = ContentProvider.GetSecondTargetName();
                string other = options[ContentProvider.CorrectIndex == 0 ? 1 : 0];
                Assert.AreEqual("Point_" + other.Substring(6), second);
                Assert.IsTrue(ContentProvider.GetCorrectDistance() > 0f);
            }
        }

        [Test]
        public void ContentThatCannotFillAQuestionReturnsAfterBoundedDrawsWithALoggedError()
        {
            // What the bounded draws cost by the content's size is the unfillable-content benchmark's.
            using (LogRecorder log = new LogRecorder())
            {
                Load(0, 0, Document(Places(2, Europe)));
                List<string> fewer = ContentProvider.NextQuestion();
                Assert.AreEqual(2, fewer.Count, "two distinct answers make two options");
                Assert.AreEqual(ContentProvider.GetQuestionKey(), fewer[ContentProvider.CorrectIndex]);
                Assert.IsTrue(log.Count(LogType.Error, "too few distinct answers") > 0);

                int errors = log.errorCount;
                Load(0, 0, Document(Places(8, GameData.LevelNames[0][1])));
                Assert.AreEqual(0, ContentProvider.NextQuestion().Count, "no record of the level");
                Assert.IsTrue(log.errorCount > errors);

                errors = log.errorCount;
                Load(0, 0, Document(Places(1, Europe)));
                Assert.AreEqual(0, ContentProvider.NextQuestion().Count, "a lone answer makes no question");
                Assert.IsTrue(log.errorCount > errors);

                errors = log.errorCount;
                UnfillableContentScene.Load(50);
                Assert.AreEqual(0, UnfillableContentScene.Draw(), "fifty records of one answer make no question");
                Assert.IsTrue(log.errorCount > errors);

                errors = log.errorCount;
                GameData.CurrentMode = 7;
                Assert.IsTrue(GameData.ContentResourcePaths[7] != GameData.ContentResourcePaths[0]);
                ContentProvider.LoadContent();
                Assert.IsTrue(log.Count(LogType.Error, "missing") > 0, "a missing resource");
                Assert.AreEqual(0, ContentProvider.NextQuestion().Count);
                Assert.AreEqual("", ContentProvider.GetTargetName());
            }
        }

        [Test]
        public void ADocumentWithATypeDefinitionIsRefusedAndItsEntitiesAreNeverRead()
        {
            string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE Content [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>\n" +
                         "<Content><Place name=\"&secret;\"/></Content>";
            using (LogRecorder log = new LogRecorder())
            {
                Assert.AreEqual(0, ContentProvider.ParseRecords(xml, "test").Count);
                Assert.AreEqual(1, log.Count(LogType.Error, "is not valid XML"));
            }
            List<Dictionary<string, string>> records = ContentProvider.ParseRecords(
                "<Content><Group><Place name=\"a\" lat=\"1.5\"/></Group><Place name=\"b\">text</Place></Content>", "test");
            Assert.AreEqual(2, records.Count, "records at any depth, in document order");
            Assert.AreEqual("1.5", ContentProvider.Attr(records[0], "lat"));
            Assert.AreEqual("b", ContentProvider.Attr(records[1], "name"));
            Assert.IsNull(ContentProvider.Attr(records[1], "lat"));
        }

        [Test]
        public void ShapeNamesLoseTheLabelSuffixOnlyForTheFourNamesAndOnlyTheirModesNameSecondTargets()
        {
            string suffixed = ContentProvider.SuffixedShapeNames[0];
            Load(1, 0, Document(new[] {
                "name=\"continent.A\" shape=\"Point_A\" labelShape=\"" + suffixed + "\" category=\"continent\"",
                "name=\"continent.B\" shape=\"Point_B\" labelShape=\"Shape_B" + ContentProvider.LabelSuffix + "\" category=\"continent\""}));
            for (int question = 0; question < 6; ++question)
            {
                ContentProvider.NextQuestion();
                string expected = ContentProvider.GetQuestionKey() == "continent.A" ? suffixed.Replace(ContentProvider.LabelSuffix, "")
                                                                                   : "Shape_B" + ContentProvider.LabelSuffix;
                Assert.AreEqual(expected, ContentProvider.GetAnswerShapeName());
                Assert.AreEqual("", ContentProvider.GetSecondTargetName(), "mode 1 has no second target");
            }
        }

        [Test]
        public void TheSeedComesFromTheEnginesClockSoALoadAtTheSameTimeRepeatsItsOrder()
        {
            Load(0, 0, Document(Places(40, Europe)));
            EngineHost.SetRealtime(12.5);
            ContentProvider.LoadContent();
            int[] first = (int[])ContentProvider.Order.Clone();
            EngineHost.SetRealtime(12.5);
            ContentProvider.LoadContent();
            Assert.AreEqual(string.Join(",", Array.ConvertAll(first, i => i.ToString())),
                            string.Join(",", Array.ConvertAll(ContentProvider.Order, i => i.ToString())));
            OrvelEngine.Random.seed = 12500;
            int[] order = new int[40];
            for (int i = 0; i < 40; ++i)
                order[i] = i;
            for (int i = 0; i < 40; ++i)
            {
                int j = OrvelEngine.Random.Range(i, 40);
                int kept = order[i];
                order[i] = order[j];
                order[j] = kept;
            }
            Assert.AreEqual(order[0], first[0], "seeded with the milliseconds since start-up");
            Assert.AreEqual(order[39], first[39]);
        }
    }
}
