// Rounds played on the engine (RoundFixture): the flight, the countdown and its time-out, the
// lives, the shrinking question time, the end of the round and its bookings, the shape-only and
// slider modes, the daily word and the achievements.
using System;
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class RoundTests
    {
        [Test]
        public void TheMapFliesToTheTargetAndTheAnswersOpenAQuarterSecondAfterItArrives()
        {
            GameController controller = RoundFixture.StartRound(1, 5, RoundFixture.CityContent());
            RoundFixture.StepUntil(() => controller.Step == 1, 60, "the first question");
            Assert.IsTrue(controller.FlightTarget != controller.FlightStart, "a flight from the opening view");
            Assert.AreEqual(0f, controller.FlightSpeed);
            RoundFixture.StepUntil(() => controller.Step == 2, 60 * 60, "the arrival");
            Vector3 map = controller.MapRoot.transform.localPosition;
            Assert.IsTrue(Vector2.Distance(new Vector2(map.x, map.y),
                                           new Vector2(controller.FlightTarget.x, controller.FlightTarget.y)) < 0.03f);
            Assert.AreEqual(-7.5f, controller.FlightTarget.z, "a small target is framed at the closest zoom");
            Assert.AreEqual(MapFraming.SlowestFlightSpeed, controller.FlightSpeed, "slow on arrival");
            UIActionButton first = controller.AnswerButtons[0].GetComponent<UIActionButton>();
            Assert.IsFalse(first.IsInteractive());
            EngineHost.StepFrames(10);
            Assert.AreEqual(2, controller.Step);
            RoundFixture.StepUntil(() => controller.Step == 3, 10, "answering");
            for (int i = 0; i < GameController.AnswerButtonCount; ++i)
            {
                Assert.AreEqual(i < 4, controller.AnswerButtons[i].GetComponent<UIActionButton>().IsInteractive(), "button " + i);
                Assert.AreEqual(i < 4 ? Vector3.one : Vector3.zero, controller.AnswerButtons[i].transform.localScale, "button " + i);
            }
            Assert.AreNear(10.0, controller.TimeLeft, 1e-3);
        }

        [Test]
        public void TheThirdWrongAnswerOrTimeOutEndsTheRoundAndBooksIt()
        {
            GameController controller = RoundFixture.StartRound(1, 5, RoundFixture.CityContent());
            ResultsScreen results = RoundFixture.MakeResultsScreen();
            Assert.AreEqual(0, ProgressStore.GetModePlays(1));
            for (int question = 0; question < 2; ++question)
            {
                RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "question " + question);
                RoundFixture.Answer(controller, true);
                RoundFixture.StepUntil(() => controller.Step == 1, 60 * 10, "the next question");
            }
            Assert.AreEqual(2, controller.Score);

            RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "the third question");
            RoundFixture.Answer(controller, false);
            Assert.AreEqual(2, controller.Lives);
            RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "the fourth question");
            float allowed = controller.QuestionTime;
            EngineHost.StepFrames((int)(allowed * 60f) - 30);
            Assert.AreEqual(3, controller.Step, "still answering");
            RoundFixture.StepUntil(() => controller.Step == 4, 60, "the time-out");
            Assert.AreEqual(GameController.TimedOutAnswer, controller.SelectedAnswer);
            Assert.AreEqual(1, controller.Lives, "a time-out costs a life");
            Assert.AreEqual(0, controller.Streak);

            RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "the fifth question");
            RoundFixture.Answer(controller, false);
            Assert.AreEqual(0, controller.Lives);
            RoundFixture.StepUntil(() => AppBootstrap.GetCurrentScreen() == ScreenIndex.Results, 60 * 10, "the results screen");
            Assert.AreEqual(5, controller.Step, "no question after the last life");
            Assert.AreEqual(2, results.shownScore, "the round's score");
            Assert.AreEqual(0, results.shownBest, "the best before the round");
            Assert.AreEqual(2, ProgressStore.GetBestScore(1, 5));
            Assert.AreEqual(2, ProgressStore.GetModeTotal(1));
            Assert.AreEqual(1, ProgressStore.GetModePlays(1));
            string[] events = RoundFixture.AnalyticsEvents();
            string completed = Array.Find(events, line => line.Contains("\"event\":\"LevelCompleted\""));
            Assert.IsNotNull(completed, "the round is reported");
            Assert.IsTrue(completed.Contains("\"gameMode\":\"" + GameData.ModeNameKeys[1] + "\",\"difficulty\":\"" +
                                             GameData.LevelNames[1][5] + "\",\"score\":\"2\""), completed);
        }

        [Test]
        public void TenRightAnswersLeaveTheEleventhQuestionAboutNineSeconds()
        {
            GameController controller = RoundFixture.StartRound(1, 5, RoundFixture.CityContent());
            for (int question = 0; question < 10; ++question)
            {
                RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "question " + question);
                RoundFixture.Answer(controller, true);
                RoundFixture.StepUntil(() => controller.Step == 1, 60 * 10, "the next question");
            }
            Assert.AreNear(9.0438, controller.QuestionTime, 1e-3);
            Assert.AreNear(controller.QuestionTime, controller.TimeLeft, 1e-6, "the eleventh question's time");
            Assert.AreEqual(10, controller.Streak);
            Assert.AreEqual(3, controller.Lives);
        }

        static void ExpectJumpInTheFirstFrame(int mode, string content)
        {
            GameController controller = RoundFixture.StartRound(mode, 3, content);
            RoundFixture.StepUntil(() => controller.Step == 1, 60, "the first question");
            Assert.IsTrue(controller.FlightTarget != controller.FlightStart, "a new place");
            EngineHost.StepFrames(1);
            Assert.AreEqual(2, controller.Step, "no flight in mode " + mode);
            Assert.AreEqual(controller.FlightTarget, controller.MapRoot.transform.localPosition);
        }

        [Test]
        public void TheOutlineModeJumpsToTheTargetInTheFirstFrame()
        {
            string xml = "<Content>";
            for (int i = 0; i < RoundFixture.CityCount; ++i)
                xml += "<Place name=\"land." + i + "\" shape=\"City" + i + "\" level=\"" + GameData.LevelNames[0][i] +
                       "\" levelContinent=\"LevelBeginner\"/>";
            ExpectJumpInTheFirstFrame(9, xml + "</Content>");
        }

        [Test]
        public void TheSilhouetteModeJumpsToTheTargetInTheFirstFrame()
        {
            ExpectJumpInTheFirstFrame(10, RoundFixture.CountryContent("1"));
        }

        [Test]
        public void ASliderQuestionWithARightValueOfZeroIsJudgedWithoutNaN()
        {
            string xml = "<Content>";
            for (int i = 0; i < RoundFixture.CityCount; ++i)
                xml += "<Place name=\"land." + i + "\" shape=\"City" + i + "\" level=\"LevelEurope\" value=\"" + i * 100 + "\"/>";
            GameController controller = RoundFixture.StartRound(5, 0, xml + "</Content>");
            UIValueSlider slider = GameObject.Find(GameSceneNames.Slider).GetComponent<UIValueSlider>();
            for (int question = 0; question < RoundFixture.CityCount; ++question)
            {
                RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "question " + question);
                float v = RoundTexts.ParseValue(ContentProvider.GetValueText());
                Assert.IsTrue(controller.SliderMin <= v && v <= controller.SliderMax, "the ends bracket the right value");
                if (v != 0f)
                {
                    slider.amount = SliderJudging.PlaceOf(v, controller.SliderMin, controller.SliderMax);
                    controller.GoToStep(4);
                    Assert.IsTrue(controller.AnsweredCorrectly, "the slider on the right value");
                    RoundFixture.StepUntil(() => controller.Step == 1, 60 * 10, "the next question");
                    continue;
                }
                Assert.AreEqual(0f, controller.SliderMax, "a slider without length");
                int score = controller.Score;
                controller.GoToStep(4);
                Assert.IsTrue(controller.AnsweredCorrectly, "every slider position shows the right value");
                Vector3 marker = GameObject.Find(GameSceneNames.AnswerMarker).transform.localPosition;
                Vector3 band = GameObject.Find(GameSceneNames.ToleranceBand).transform.localPosition;
                Assert.IsFalse(float.IsNaN(marker.x) || float.IsNaN(band.x), "no NaN reaches a widget");
                Assert.AreEqual(150f, marker.x, "the middle of the track");
                Assert.AreEqual(score + 1, controller.Score);
                return;
            }
            Assert.Fail("the record with the value 0 was never asked");
        }

        static LetterTile TileWith(string letter, bool placed)
        {
            foreach (LetterTile tile in OrvelEngine.Object.FindObjectsOfType(typeof(LetterTile)))
                if (tile.Letter == letter && tile.Placed == placed && tile.name.StartsWith(LetterTile.TilePrefix))
                    return tile;
            Assert.Fail("no tile " + letter);
            return null;
        }

        const string DailyContent = "<Content><Place name=\"Oslo\" shape=\"City0\"/><Place name=\"Lima\" shape=\"City1\"/>" +
                                    "<Place name=\"Baku\" shape=\"City2\"/><Place name=\"Doha\" shape=\"City3\"/>" +
                                    "<Place name=\"Riga\" shape=\"City4\"/><Place name=\"Rome\" shape=\"City5\"/>" +
                                    "<Place name=\"Bern\" shape=\"City5\"/></Content>";

        [Test]
        public void ThePuzzleSolvedTodayOpensOnTheDaysPlaceWithTheWordInItsSlots()
        {
            GameClock.Set(new DateTime(2026, 1, 1, 12, 0, 0));
            try
            {
                GameEngineHost.UseTestSettings();
                ProgressStore.StartUp();
                ProgressStore.MarkDailyPlayedToday();
                GameController controller = RoundFixture.StartRound(GameData.DailyMode, 0, DailyContent);
                Assert.AreEqual(1, controller.Step, "the question at once");
                Assert.AreEqual(controller.FlightTarget, controller.MapRoot.transform.localPosition, "on the day's place");
                EngineHost.StepFrames(1);
                Assert.AreEqual(2, controller.Step, "no flight");
                RoundFixture.StepUntil(() => controller.Step == 3, 30, "answering");
                for (int i = 0; i < 4; ++i)
                {
                    LetterTile tile = GameObject.Find(LetterTile.TilePrefix + i).GetComponent<LetterTile>();
                    Assert.AreEqual("Oslo".Substring(i, 1), tile.Letter, "the word in order");
                    Assert.AreEqual(WordPuzzleLayout.SlotPosition(0, i, 4), tile.transform.localPosition, "in its slot");
                    Assert.IsFalse(tile.GetComponent<UIActionButton>().IsInteractive(), "not tappable");
                }
            }
            finally
            {
                GameClock.Reset();
            }
        }

        [Test]
        public void AWrongWordCostsNothingAndTheSolvedWordMarksTheDayAndOpensTheResultsLater()
        {
            GameClock.Set(new DateTime(2026, 1, 1, 12, 0, 0));
            try
            {
                GameController controller = RoundFixture.StartRound(GameData.DailyMode, 0, DailyContent);
                ResultsScreen results = RoundFixture.MakeResultsScreen();
                RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "the puzzle");
                Assert.AreEqual("Oslo", LetterTile.TargetLetters, "day 1's record");
                Assert.IsNotNull(GameObject.Find(LetterTile.SlotPrefix + 3));
                Assert.IsNull(GameObject.Find(LetterTile.SlotPrefix + 4), "one slot per letter");
                string tray = string.Concat(LetterTile.TrayRows.ToArray());
                Assert.IsTrue(tray != "Oslo");

                foreach (char letter in tray)
                    TileWith(letter.ToString(), false).OnTileClicked();
                RoundFixture.StepUntil(() => controller.Step == 3 && !controller.AnsweredCorrectly && LetterTile.TypedLetters == tray &&
                                       TileWith(tray.Substring(3), true).GetComponent<UIActionButton>().IsInteractive(),
                                       120, "the wrong word judged and answering again");
                Assert.AreEqual(3, controller.Lives, "a wrong word costs nothing");
                Assert.AreEqual(0, controller.Score);
                Assert.IsFalse(ProgressStore.IsDailyPlayedToday());

                for (int i = tray.Length - 1; i >= 0; --i)
                    TileWith(tray[i].ToString(), true).OnTileClicked();
                Assert.AreEqual("", LetterTile.TypedLetters, "every tile back in the tray");
                RoundFixture.StepUntil(() => TileWith("O", false).GetComponent<UIActionButton>().IsInteractive(), 60, "home");
                foreach (char letter in "Oslo")
                    TileWith(letter.ToString(), false).OnTileClicked();
                RoundFixture.StepUntil(() => controller.AnsweredCorrectly, 120, "the right word");
                Assert.IsTrue(ProgressStore.IsDailyPlayedToday(), "the day is marked played");
                EngineHost.StepFrames((int)(2.6f * 60f));
                Assert.AreEqual(GameController.GameScreen, AppBootstrap.GetCurrentScreen(), "not yet");
                RoundFixture.StepUntil(() => AppBootstrap.GetCurrentScreen() == ScreenIndex.Results, 20, "the results 2.7 s later");
                Assert.AreEqual(1, ProgressStore.DailyCompletions);
                Assert.AreEqual(1, results.shownScore, "the daily puzzles solved");
                Assert.AreEqual(ProgressStore.BestScores[GameData.DailyMode][0], results.shownBest);
                Assert.AreEqual(1, ProgressStore.GetModePlays(GameData.DailyMode));
                Assert.AreEqual(0, ProgressStore.GetModeTotal(GameData.DailyMode), "the daily mode has no total");
            }
            finally
            {
                GameClock.Reset();
            }
        }

        [Test]
        public void TheFifteenPointAchievementIsReportedOnTheFifteenthRightAnswerWhileSignedIn()
        {
            RoundFixture.AllowSignIn();
            GameController controller = RoundFixture.StartRound(1, 5, RoundFixture.CityContent());
            RoundFixture.SettleService();
            Assert.IsTrue(PlatformCommunicator.IsGameStatsLoggedIn());
            string id = RoundTexts.RoundScoreAchievement(1);
            Assert.AreEqual("markedplace" + RoundTexts.RoundScoreSuffix, id);

            controller.Score = 13;
            RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "a question");
            RoundFixture.Answer(controller, true);
            RoundFixture.SettleService();
            Assert.AreEqual(14, controller.Score);
            Assert.AreEqual("", RoundFixture.StoredAchievement(id), "not at 14");

            RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "the next question");
            RoundFixture.Answer(controller, true);
            RoundFixture.SettleService();
            Assert.AreEqual(15, controller.Score);
            Assert.AreEqual("100", RoundFixture.StoredAchievement(id), "on the answer that makes 15");
        }

        [Test]
        public void NoInRoundAchievementIsReportedWhileSignedOut()
        {
            GameController controller = RoundFixture.StartRound(1, 5, RoundFixture.CityContent());
            controller.Score = 14;
            controller.Streak = 4;
            RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "a question");
            RoundFixture.Answer(controller, true);
            RoundFixture.SettleService();
            Assert.AreEqual(15, controller.Score);
            Assert.AreEqual("", RoundFixture.StoredAchievement(RoundTexts.RoundScoreAchievement(1)));
            Assert.AreEqual("", RoundFixture.StoredAchievement(RoundTexts.FiveInARowId));
        }

        [Test]
        public void TheTotalAndEveryModeAchievementsAreReportedAfterEveryRoundOnceReached()
        {
            RoundFixture.AllowSignIn();
            GameController controller = RoundFixture.StartRound(1, 5, RoundFixture.CityContent());
            RoundFixture.SettleService();
            for (int mode = 0; mode < GameData.ModeCount; ++mode)
                if (mode != 1)
                    ProgressStore.CountModePlay(mode);
            ProgressStore.AddToModeTotal(1, 249);
            controller.Score = 1;
            controller.EndRound();
            RoundFixture.SettleService();
            Assert.AreEqual(250, ProgressStore.GetModeTotal(1));
            Assert.AreEqual("100", RoundFixture.StoredAchievement(RoundTexts.ModeTotalAchievement(1)));
            Assert.AreEqual("100", RoundFixture.StoredAchievement(RoundTexts.EveryModeId));
            Assert.AreEqual("modemarkedplace" + RoundTexts.ModeTotalSuffix, RoundTexts.ModeTotalAchievement(1));
        }

        [Test]
        public void ConsecutiveQuestionsOfTheMarkerModeUseTheTwoMarkersInTurn()
        {
            GameController controller = RoundFixture.StartRound(1, 5, RoundFixture.CityContent());
            Assert.IsNotNull(controller.Markers[1], "a copy of the scene's marker");
            for (int question = 0; question < 3; ++question)
            {
                RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "question " + question);
                GameObject shown = controller.Markers[question % 2], other = controller.Markers[1 - question % 2];
                Assert.AreEqual(1 - question % 2, controller.ActiveMarker);
                Assert.AreEqual(controller.TargetObject.transform.localPosition + new Vector3(0f, 0f, 1f),
                                shown.transform.localPosition, "the new marker stands on the place");
                Assert.AreEqual(Vector3.one, shown.transform.localScale, "grown in");
                if (question > 0)
                    Assert.AreEqual(Vector3.zero, other.transform.localScale, "the previous one shrank away");
                RoundFixture.Answer(controller, true);
                RoundFixture.StepUntil(() => controller.Step == 1, 60 * 10, "the next question");
            }
        }

        [Test]
        public void AControllerAxisSelectsTheFirstAnswerWhenNothingIsSelected()
        {
            GameController controller = RoundFixture.StartRound(1, 5, RoundFixture.CityContent());
            RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "answering");
            Assert.IsNull(UICamera.GetSelected());
            EngineHost.StepFrames(2);
            Assert.IsNull(UICamera.GetSelected(), "no axis moved");
            EngineHost.SetJoystickAxis(1, 0, 1f);
            EngineHost.StepFrames(2);
            Assert.AreEqual(controller.AnswerButtons[0], UICamera.GetSelected());
        }

        [Test]
        public void TheTimerBarPulsesRedInTheLastThirdAndTheLifeIconShakesInTheLastFifteenPercent()
        {
            GameController controller = RoundFixture.StartRound(1, 5, RoundFixture.CityContent());
            GameObject bar = new GameObject(GameSceneNames.TimerBar);
            GameObject fill = new GameObject("TimerFill");
            fill.transform.parent = bar.transform;
            UIWidget fillWidget = fill.AddComponent<UIWidget>();
            controller.TimerBar = bar;
            GameObject icon = new GameObject(GameSceneNames.LifeIcon(3));
            icon.transform.localPosition = new Vector3(50f, 60f, 0f);
            RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "answering");
            Assert.AreEqual(controller.TimerBarFull, bar.transform.localPosition, "full");
            Assert.AreEqual(Color.white, fillWidget.color);

            RoundFixture.StepUntil(() => controller.TimeLeft / controller.QuestionTime < 0.5f, 60 * 10, "half the time");
            Assert.AreEqual(Color.white, fillWidget.color, "no pulse yet");
            Assert.AreNear((controller.TimerBarFull.x + controller.TimerBarEmpty.x) / 2f, bar.transform.localPosition.x, 2.0);
            bool pulsed = false;
            RoundFixture.StepUntil(() => controller.TimeLeft / controller.QuestionTime <= 0.16f, 60 * 10, "the last sixth");
            for (int frame = 0; frame < 10; ++frame)
            {
                EngineHost.StepFrames(1);
                pulsed |= fillWidget.color.r == 1f && fillWidget.color.g < 1f && fillWidget.color.g == fillWidget.color.b;
            }
            Assert.IsTrue(pulsed, "a red pulse");
            Assert.AreEqual(icon, controller.ShakingObject, "the current life icon shakes");
            Assert.AreEqual(new Vector3(50f, 60f, 0f), controller.ShakeHome);

            RoundFixture.Answer(controller, true);
            Assert.IsNull(controller.ShakingObject, "the shake stops with the answer");
            Assert.AreEqual(new Vector3(50f, 60f, 0f), icon.transform.localPosition, "back home");
            Color kept = fillWidget.color;
            RoundFixture.StepUntil(() => controller.Step == 1, 60 * 10, "the next question");
            Assert.AreEqual(Color.white, fillWidget.color, "white again with the next question");
            Assert.IsTrue(kept != Color.white, "the bar kept its colour until then");
        }

        [Test]
        public void TheBaseLayerPulsesAroundItsColourOnEveryPieceAndOnALayerPutInItsPlace()
        {
            RoundFrameScene.Build(2, 2);
            GameController controller = GameController.Instance;
            EngineHost.StepFrames(1);
            AssertPulsed(controller.MapLayers[0].transform.GetChild(1).GetChild(1), "a piece of the first layer");

            GameObject layer = new GameObject("another base layer");
            GameObject piece = new GameObject("another piece");
            piece.transform.parent = layer.transform;
            piece.AddComponent<MeshFilter>();
            piece.AddComponent<MeshRenderer>().sharedMaterial = new Material(Shader.Find("Diffuse"));
            piece.GetComponent<Renderer>().material.SetColor(GameController.MainColourProperty, Color.black);
            controller.MapLayers[0] = layer;
            EngineHost.StepFrames(1);
            AssertPulsed(piece.transform, "a piece of the layer put in its place");
        }

        static void AssertPulsed(Transform piece, string what)
        {
            Color colour = piece.GetComponent<Renderer>().material.GetColor(GameController.MainColourProperty);
            float share = colour.r / GameController.BaseLayerColour.r;
            Assert.AreNear(1.0, share, 0.036, what);
            Assert.AreNear(GameController.BaseLayerColour.g * share, colour.g, 1e-4, what);
            Assert.AreNear(GameController.BaseLayerColour.b * share, colour.b, 1e-4, what);
        }

        [Test]
        public void TheSlidersFirstMoveWhileAnsweringBringsInTheConfirmButton()
        {
            GameController controller = RoundFixture.StartRound(5, 0, RoundFixture.CountryContent("1"));
            GameObject confirm = new GameObject(GameSceneNames.ConfirmButton);
            confirm.AddComponent<BoxCollider>();
            confirm.AddComponent<UIActionButton>();
            UIPositionTween slide = confirm.AddComponent<UIPositionTween>();
            slide.startValue = new Vector3(0f, -500f, 0f);
            slide.endValue = new Vector3(0f, -100f, 0f);
            slide.durationSeconds = 0.1f;
            slide.enabled = false;
            RoundFixture.StepUntil(() => controller.Step == 2, 60 * 60, "the answers");
            controller.OnSliderChanged(0.3f);
            Assert.IsFalse(controller.ConfirmShown, "not before answering");
            Assert.IsFalse(confirm.GetComponent<UIActionButton>().IsInteractive());
            RoundFixture.StepUntil(() => controller.Step == 3, 30, "answering");
            controller.OnSliderChanged(0.6f);
            Assert.IsTrue(controller.ConfirmShown);
            Assert.IsTrue(confirm.GetComponent<UIActionButton>().IsInteractive());
            EngineHost.StepFrames(20);
            Assert.AreEqual(slide.endValue, confirm.transform.localPosition, "slid in");
        }

        [Test]
        public void TheDistanceModeFramesBothPlacesMarksThemAndJudgesTheDistance()
        {
            GameController controller = RoundFixture.StartRound(8, 0, DistanceContent());
            RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "answering");
            Transform a = GameObject.Find(ContentProvider.GetTargetName()).transform;
            Transform b = GameObject.Find(ContentProvider.GetSecondTargetName()).transform;
            Assert.IsTrue(a != b, "two places");
            Rect ra = GameController.TargetBounds(a), rb = GameController.TargetBounds(b);
            Assert.AreEqual(controller.MapOffsetForRect(MapFraming.Union(ra, rb)), controller.FlightTarget, "both in view");
            Vector3 first = controller.Markers[0].transform.localPosition;
            Assert.AreEqual(new Vector3(ra.center.x * -200f, ra.center.y * -200f, 10f), first, "a marker on each place");
            Assert.AreEqual(new Vector3(rb.center.x * -200f, rb.center.y * -200f, 10f), controller.Markers[1].transform.localPosition);

            float km = ContentProvider.CorrectDistance;
            Assert.IsTrue(km > 0f && controller.SliderMin < km && km < controller.SliderMax, "the ends bracket the distance");
            UIValueSlider slider = GameObject.Find(GameSceneNames.Slider).GetComponent<UIValueSlider>();
            slider.amount = SliderJudging.PlaceOf(km, controller.SliderMin, controller.SliderMax) + 0.14f;
            controller.GoToStep(4);
            Assert.IsTrue(controller.AnsweredCorrectly, "within the tolerance");
            Assert.AreEqual(1, controller.Score);
        }

        [Test]
        public void TheDistanceQuestionNamesTheFramedPlacesByTheirTexts()
        {
            string texts = "QuestionDistance = From {place1} to {place2}?\n";
            for (int i = 0; i < RoundFixture.CityCount; ++i)
                texts += "city." + i + " = Town " + i + "\n";
            Assert.IsTrue(EngineHost.CreateTextAsset("English", texts, true));
            UIStringTable.Shared.activeLanguage = "English";
            UITextWidget question = new GameObject(GameSceneNames.SliderQuestionLabel).AddComponent<UITextWidget>();
            GameController controller = RoundFixture.StartRound(8, 0, DistanceContent());
            for (int round = 0; round < 3; ++round)
            {
                RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "question " + round);
                string asked = "Town " + ContentProvider.GetQuestionKey().Substring("city.".Length);
                string other = "Town " + ContentProvider.GetSecondTargetName().Substring("City".Length);
                Assert.IsTrue(question.text == "From " + asked + " to " + other + "?" ||
                              question.text == "From " + other + " to " + asked + "?",
                              "the place asked about and the second place framed: " + question.text);
                RoundFixture.Answer(controller, true);
                RoundFixture.StepUntil(() => controller.Step == 1, 60 * 10, "the next question");
            }
        }

        /// The cities as places with coordinates, for the distance mode.
        static string DistanceContent()
        {
            string xml = "<Content>";
            for (int i = 0; i < RoundFixture.CityCount; ++i)
                xml += "<Place name=\"city." + i + "\" shape=\"City" + i + "\" level=\"LevelEurope\" lat=\"" + (40 + i) +
                       "\" lon=\"" + (i * 3) + "\"/>";
            return xml + "</Content>";
        }

        [Test]
        public void TheDistanceLineTurnsWhiteWhileAskedAndFadesWhileJudgedWithItsMesh()
        {
            GameController controller = RoundFixture.StartRound(8, 0, DistanceContent());
            GameObject lineObject = new GameObject(GameSceneNames.DistanceLine);
            OrvelVectorShapes.VectorShape line = lineObject.AddComponent<OrvelVectorShapes.VectorShape>();
            controller.DistanceLine = lineObject;
            RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "answering");
            EngineHost.StepFrames(60 * 10);
            Assert.AreNear(1.0, line.outlineColor1.r, 1e-3, "white while asked");
            Assert.AreNear(1.0, line.outlineColor1.a, 1e-3, "shown while asked");
            AssertMeshShows(line, "asked");

            controller.GoToStep(4);
            EngineHost.StepFrames(30);
            Assert.IsTrue(line.outlineColor1.a < 0.5f, "fading while judged: " + line.outlineColor1.a);
            AssertMeshShows(line, "judged");
        }

        static void AssertMeshShows(OrvelVectorShapes.VectorShape line, string what)
        {
            Color expected = line.outlineColor1;
            foreach (Color colour in line.GetComponent<MeshFilter>().sharedMesh.colors)
                if (Mathf.Abs(colour.r - expected.r) < 0.01f && Mathf.Abs(colour.g - expected.g) < 0.01f &&
                    Mathf.Abs(colour.b - expected.b) < 0.01f && Mathf.Abs(colour.a - expected.a) < 0.01f)
                    return;
            Assert.Fail("the mesh lacks the line's colour " + expected + " " + what);
        }

        [Test]
        public void APauseKeepsTheQuestionAndItsTimeAndTheCountdownGoesOnAfterIt()
        {
            GameController controller = RoundFixture.StartRound(1, 5, RoundFixture.CityContent());
            RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "answering");
            EngineHost.StepFrames(60);
            float left = controller.TimeLeft;
            Assert.IsTrue(left < 9.1f, "the countdown runs");
            controller.Paused = true;
            AppBootstrap.SetScreen(ScreenIndex.Pause);
            controller.enabled = false;
            EngineHost.StepFrames(120);
            Assert.AreEqual(left, controller.TimeLeft, "no time passes while paused");
            AppBootstrap.SetScreen(GameController.GameScreen);
            controller.enabled = true;
            controller.Paused = false;
            Assert.AreEqual(3, controller.Step, "the same question");
            Assert.IsTrue(controller.AnswerButtons[0].GetComponent<UIActionButton>().IsInteractive(), "still answerable");
            EngineHost.StepFrames(30);
            Assert.IsTrue(controller.TimeLeft < left && controller.TimeLeft > left - 0.6f, "the countdown goes on");
        }
    }
}
