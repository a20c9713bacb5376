// Rounds played on the engine: a small map and HUD built in code, content given as a text
// resource, answers given as the answer buttons' actions give them (SelectedAnswer, then step 4)
// and frames stepped until the round goes on. Checks the flight, the countdown and its time-out,
// the lives, the shrinking question time, the end of the round and its bookings, the slider
// and the daily word.
using System;
using System.IO;
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class RoundTests
    {
        const int CityCount = 6;

        static string CityContent()
        {
            string xml = "<Content>";
            for (int i = 0; i < CityCount; ++i)
                xml += "<Place name=\"city." + i + "\" shape=\"City" + i + "\" category=\"country\" level=\"LevelEurope\"/>";
            return xml + "</Content>";
        }

        static string CountryContent(string value)
        {
            string xml = "<Content>";
            for (int i = 0; i < CityCount; ++i)
                xml += "<Place name=\"land." + i + "\" shape=\"City" + i + "\" level=\"LevelEurope\" value=\"" + value +
                       "\" levelOutline=\"LevelBeginner\"/>";
            return xml + "</Content>";
        }

        /// The map with point targets City0-5 in its target container, the answer buttons with their
        /// content widgets' fades, the bottom panel, the slider and the word panel's templates.
        /// Outside modes 1 and 8 the targets are framed as points (the controller logs that they
        /// have no shape), which is all these rounds need of them.
        static void BuildScene()
        {
            GameObject map = new GameObject(GameSceneNames.MapRoot);
            GameObject container = new GameObject(GameSceneNames.MapLayers[GameController.TargetLayer]);
            container.transform.parent = map.transform;
            for (int i = 0; i < CityCount; ++i)
            {
                GameObject city = new GameObject("City" + i);
                city.transform.parent = container.transform;
                city.transform.localPosition = new Vector3(i * 4f, i * 2f, 0f);
                city.transform.localScale = new Vector3(2f, 1f, 1f);
            }
            for (int i = 0; i < GameController.AnswerButtonCount; ++i)
            {
                GameObject button = new GameObject(GameSceneNames.AnswerButton(i));
                button.AddComponent<BoxCollider>();
                button.AddComponent<UIActionButton>();
                GameObject content = new GameObject(GameSceneNames.AnswerWidget(i, GameSceneNames.BackgroundSuffix));
                UIAlphaTween fade = content.AddComponent<UIAlphaTween>();
                fade.durationSeconds = 0.1f;
                fade.enabled = false;
            }
            GameObject bottom = new GameObject(GameSceneNames.BottomPanel);
            UIPositionTween slide = bottom.AddComponent<UIPositionTween>();
            slide.durationSeconds = 0.05f;
            slide.enabled = false;

            GameObject slider = new GameObject(GameSceneNames.Slider);
            slider.AddComponent<BoxCollider>();
            slider.AddComponent<UIValueSlider>();
            new GameObject(GameSceneNames.SliderTrack).transform.localScale = new Vector3(300f, 10f, 1f);
            new GameObject(GameSceneNames.AnswerMarker);
            new GameObject(GameSceneNames.ToleranceBand);
            new GameObject(GameSceneNames.SliderThumb);
            new GameObject(GameSceneNames.SliderValueGroup);

            GameObject panel = new GameObject(GameSceneNames.WordPanel);
            GameObject slotTemplate = new GameObject(GameSceneNames.WordSlotTemplate);
            slotTemplate.transform.parent = panel.transform;
            GameObject tileTemplate = new GameObject(GameSceneNames.LetterTileTemplate);
            tileTemplate.transform.parent = panel.transform;
            tileTemplate.AddComponent<BoxCollider>();
            tileTemplate.AddComponent<UIActionButton>();
            UIPositionTween move = tileTemplate.AddComponent<UIPositionTween>();
            move.durationSeconds = 0.1f;
            move.enabled = false;
            tileTemplate.AddComponent<LetterTile>();
        }

        /// A round of the mode and level as the loading screen starts it: the controller finds
        /// the map, resets the round and the game screen is shown.
        static GameController StartRound(int mode, int level, string contentPath, string content)
        {
            GameEngineHost.UseTestSettings();
            new GameObject(PlatformCommunicator.ObjectName).AddComponent<PlatformCommunicator>();
            ProgressStore.StartUp();
            Assert.IsTrue(EngineHost.CreateTextAsset(contentPath, content, true));
            GameData.CurrentMode = mode;
            GameData.CurrentLevel = level;
            BuildScene();
            GameObject screen = new GameObject("GameScreen");
            screen.SetActive(false);
            GameController controller = screen.AddComponent<GameController>();
            controller.FindSceneObjects();
            controller.ResetRound();
            AppBootstrap.SetScreen(GameController.GameScreen);
            screen.SetActive(true);
            return controller;
        }

        static void StepUntil(Func<bool> condition, int maxFrames, string what)
        {
            for (int frame = 0; frame < maxFrames; ++frame)
            {
                if (condition())
                    return;
                EngineHost.StepFrames(1);
            }
            Assert.IsTrue(condition(), what + " within " + maxFrames + " frames");
        }

        static void Answer(GameController controller, bool right)
        {
            int c = ContentProvider.CorrectIndex;
            controller.SelectedAnswer = right ? c : (c + 1) % GameData.AnswerCounts[GameData.CurrentMode];
            controller.GoToStep(4);
        }

        static string[] AnalyticsEvents()
        {
            string path = Path.Combine(EngineHost.DeviceRoot, "Analytics/events.jsonl");
            return File.Exists(path) ? File.ReadAllLines(path) : new string[0];
        }

        [Test]
        public void TheMapFliesToTheTargetAndTheAnswersOpenAQuarterSecondAfterItArrives()
        {
            GameController controller = StartRound(1, 5, "Content/Cities", CityContent());
            StepUntil(() => controller.Step == 1, 60, "the first question");
            Assert.IsTrue(controller.FlightTarget != controller.FlightStart, "a flight from the opening view");
            Assert.AreEqual(0f, controller.FlightSpeed);
            StepUntil(() => controller.Step == 2, 60 * 60, "the arrival");
            Vector3 map = controller.MapRoot.transform.localPosition;
            Assert.IsTrue(Vector2.Distance(new Vector2(map.x, map.y),
                                           new Vector2(controller.FlightTarget.x, controller.FlightTarget.y)) < 0.03f);
            Assert.AreEqual(-7.5f, controller.FlightTarget.z, "a small target is framed at the closest zoom");
            Assert.AreEqual(MapFraming.SlowestFlightSpeed, controller.FlightSpeed, "slow on arrival");
            UIActionButton first = controller.AnswerButtons[0].GetComponent<UIActionButton>();
            Assert.IsFalse(first.IsInteractive());
            EngineHost.StepFrames(10);
            Assert.AreEqual(2, controller.Step);
            StepUntil(() => controller.Step == 3, 10, "answering");
            for (int i = 0; i < GameController.AnswerButtonCount; ++i)
                Assert.AreEqual(i < 4, controller.AnswerButtons[i].GetComponent<UIActionButton>().IsInteractive(), "button " + i);
            Assert.AreNear(10.0, controller.TimeLeft, 1e-3);
        }

        [Test]
        public void TheThirdWrongAnswerOrTimeOutEndsTheRoundAndBooksIt()
        {
            GameController controller = StartRound(1, 5, "Content/Cities", CityContent());
            Assert.AreEqual(0, ProgressStore.GetModePlays(1));
            for (int question = 0; question < 2; ++question)
            {
                StepUntil(() => controller.Step == 3, 60 * 60, "question " + question);
                Answer(controller, true);
                StepUntil(() => controller.Step == 1, 60 * 10, "the next question");
            }
            Assert.AreEqual(2, controller.Score);

            StepUntil(() => controller.Step == 3, 60 * 60, "the third question");
            Answer(controller, false);
            Assert.AreEqual(2, controller.Lives);
            StepUntil(() => controller.Step == 3, 60 * 60, "the fourth question");
            float allowed = controller.QuestionTime;
            EngineHost.StepFrames((int)(allowed * 60f) - 30);
            Assert.AreEqual(3, controller.Step, "still answering");
            StepUntil(() => controller.Step == 4, 60, "the time-out");
            Assert.AreEqual(GameController.TimedOutAnswer, controller.SelectedAnswer);
            Assert.AreEqual(1, controller.Lives, "a time-out costs a life");
            Assert.AreEqual(0, controller.Streak);

            StepUntil(() => controller.Step == 3, 60 * 60, "the fifth question");
            Answer(controller, false);
            Assert.AreEqual(0, controller.Lives);
            StepUntil(() => AppBootstrap.GetCurrentScreen() == ScreenIndex.Results, 60 * 10, "the results screen");
            Assert.AreEqual(5, controller.Step, "no question after the last life");
            Assert.AreEqual(2, ProgressStore.GetBestScore(1, 5));
            Assert.AreEqual(2, ProgressStore.GetModeTotal(1));
            Assert.AreEqual(1, ProgressStore.GetModePlays(1));
            string[] events = AnalyticsEvents();
            string completed = Array.Find(events, line => line.Contains("\"event\":\"LevelCompleted\""));
            Assert.IsNotNull(completed, "the round is reported");
            Assert.IsTrue(completed.Contains("\"gameMode\":\"" + GameData.ModeNameKeys[1] + "\",\"difficulty\":\"" +
                                             GameData.LevelNames[1][5] + "\",\"score\":\"2\""), completed);
        }

        [Test]
        public void TenRightAnswersLeaveTheEleventhQuestionAboutNineSeconds()
        {
            GameController controller = StartRound(1, 5, "Content/Cities", CityContent());
            for (int question = 0; question < 10; ++question)
            {
                StepUntil(() => controller.Step == 3, 60 * 60, "question " + question);
                Answer(controller, true);
                StepUntil(() => controller.Step == 1, 60 * 10, "the next question");
            }
            Assert.AreNear(9.0438, controller.QuestionTime, 1e-3);
            Assert.AreNear(controller.QuestionTime, controller.TimeLeft, 1e-6, "the eleventh question's time");
            Assert.AreEqual(10, controller.Streak);
            Assert.AreEqual(3, controller.Lives);
        }

        [Test]
        public void ShapeOnlyModesJumpToTheTargetInTheFirstFrame()
        {
            GameController controller = StartRound(10, 3, "Content/Countries", CountryContent("1"));
            StepUntil(() => controller.Step == 1, 60, "the first question");
            EngineHost.StepFrames(1);
            Assert.AreEqual(2, controller.Step, "no flight");
            Assert.AreEqual(controller.FlightTarget, controller.MapRoot.transform.localPosition);
        }

        [Test]
        public void ASliderQuestionWithARightValueOfZeroIsJudgedWithoutNaN()
        {
            string xml = "<Content>";
            for (int i = 0; i < CityCount; ++i)
                xml += "<Place name=\"land." + i + "\" shape=\"City" + i + "\" level=\"LevelEurope\" value=\"" + i * 100 + "\"/>";
            GameController controller = StartRound(5, 0, "Content/Countries", xml + "</Content>");
            UIValueSlider slider = GameObject.Find(GameSceneNames.Slider).GetComponent<UIValueSlider>();
            for (int question = 0; question < CityCount; ++question)
            {
                StepUntil(() => controller.Step == 3, 60 * 60, "question " + question);
                float v = RoundTexts.ParseValue(ContentProvider.GetValueText());
                Assert.IsTrue(controller.SliderMin <= v && v <= controller.SliderMax, "the ends bracket the right value");
                if (v != 0f)
                {
                    slider.amount = SliderJudging.PlaceOf(v, controller.SliderMin, controller.SliderMax);
                    controller.GoToStep(4);
                    Assert.IsTrue(controller.AnsweredCorrectly, "the slider on the right value");
                    StepUntil(() => controller.Step == 1, 60 * 10, "the next question");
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
    }
}
