// The game controller on the built map level with its HUD: the layers each mode shows, the HUD
// objects parked off the screen, the round's reset, the step machine that acts only on the game
// screen, a resume after a pause, a frame that shows the map under the HUD, and the round's
// confetti bursts.
using System;
using System.IO;
using OrvelEngine;
using OrvelTesting;

namespace GameMapTests
{
    public class MapLevelTests
    {
        const string MapLevelName = "Map";
        const int LoadFrames = 10;
        static readonly Vector3 Offscreen = new Vector3(8000f, 8000f, 8000f);

        static void UseTestSettings()
        {
            string path = Path.Combine(EngineHost.DeviceRoot, ProductSettings.FileName);
            File.WriteAllText(path, "AnalyticsKey = TEST-ANALYTICS-KEY-000\nStoreAppId = 1\n" +
                                    "RatingPageUrl = https://store.example.invalid/rate\nWebPageUrl = https://example.invalid/\n" +
                                    "AchievementIdPrefix = test.\nReminderSoundName = chime.caf\n" +
                                    "HashSuffix = map-level-suffix-01\n");
            ProductSettings.Load(path);
        }

        /// The map level loaded, and the controller as the loading screen leaves it: its scene
        /// objects found, the round reset, the game screen shown.
        internal static GameController PlayOnTheMap(int mode, int level)
        {
            UseTestSettings();
            LanguageHelper.CurrentFont = new GameObject("TestFont").AddComponent<UITextFont>();
            ProgressStore.StartUp();
            GameData.CurrentMode = mode;
            GameData.CurrentLevel = level;
            Application.LoadLevelAdditive(MapLevelName);
            for (int frame = 0; frame < LoadFrames && GameObject.Find(GameSceneNames.MapRoot) == null; ++frame)
                EngineHost.StepFrames(1);
            Assert.IsNotNull(GameObject.Find(GameSceneNames.MapRoot), "the map level is in");

            GameObject holder = new GameObject("Bootstrap");
            holder.SetActive(false);
            GameController controller = holder.AddComponent<GameController>();
            controller.enabled = false;
            holder.SetActive(true);
            controller.FindSceneObjects();
            controller.ResetRound();
            AppBootstrap.SetScreen(GameController.GameScreen);
            controller.enabled = true;
            return controller;
        }

        static void ShowMode(GameController controller, int mode)
        {
            controller.enabled = false;
            GameData.CurrentMode = mode;
            controller.enabled = true;
        }

        static Vector3 PositionOf(string name)
        {
            GameObject found = GameObject.Find(name);
            Assert.IsNotNull(found, name + " is in the level");
            return found.transform.localPosition;
        }

        [Test]
        public void TheTerritoriesModeShowsLayerTwoAndTheOutlineModesOnlyTheTargets()
        {
            GameController controller = PlayOnTheMap(0, 0);
            for (int layer = 0; layer < GameController.MapLayerCount; ++layer)
                Assert.IsNotNull(controller.MapLayers[layer], "layer " + layer);
            Assert.IsFalse(controller.MapLayers[GameController.TerritoryLayer].activeSelf);
            Assert.IsTrue(controller.MapLayers[0].activeSelf);

            ShowMode(controller, 7);
            Assert.IsTrue(controller.MapLayers[GameController.TerritoryLayer].activeSelf, "mode 7 shows the territories");
            foreach (int mode in new[] {9, 10})
            {
                ShowMode(controller, mode);
                for (int layer = 0; layer < GameController.MapLayerCount; ++layer)
                    Assert.AreEqual(layer == GameController.TargetLayer, controller.MapLayers[layer].activeSelf,
                                    "mode " + mode + " layer " + layer);
            }
            ShowMode(controller, 8);
            Assert.IsTrue(controller.MapLayers[10].activeSelf && controller.MapLayers[11].activeSelf, "the point targets");
        }

        [Test]
        public void AControllerStoredWithTheSceneFindsItsObjectsAndSetsTheGameUp()
        {
            UseTestSettings();
            ProgressStore.StartUp();
            GameController stored = GameObject.Find("StoredController").GetComponent<GameController>();
            Assert.AreEqual(stored, GameController.Instance, "woken with its scene");
            Assert.IsNull(stored.MapLayers, "not found yet");
            Application.LoadLevelAdditive(MapLevelName);
            for (int frame = 0; frame < LoadFrames && GameObject.Find(GameSceneNames.MapRoot) == null; ++frame)
                EngineHost.StepFrames(1);
            stored.FindSceneObjects();
            Assert.AreEqual(GameController.MapLayerCount, stored.MapLayers.Length);
            Assert.AreEqual(2, stored.Markers.Length);
            stored.ResetRound();
            AppBootstrap.SetScreen(GameController.GameScreen);
            stored.enabled = true;
            Assert.AreEqual(GameController.AnswerButtonCount, stored.AnswerButtons.Length);
            Assert.IsNotNull(stored.AnswerButtons[5]);
        }

        [Test]
        public void TheHudsTextsGetTheLanguagesFontAtTheFirstSetUp()
        {
            PlayOnTheMap(0, 0);
            foreach (string name in new[] {GameSceneNames.ScoreLabel, GameSceneNames.HeaderLabel, GameSceneNames.AnswerWidget(5, GameSceneNames.LabelSuffix)})
                Assert.AreEqual(LanguageHelper.CurrentFont, GameObject.Find(name).GetComponent<UITextWidget>().font, name);
        }

        [Test]
        public void HiddenHudObjectsSitOffTheScreen()
        {
            GameController controller = PlayOnTheMap(0, 0);
            foreach (string panel in new[] {GameSceneNames.ChoicePanel, GameSceneNames.SliderPanel, GameSceneNames.WordPanel})
                Assert.AreEqual(Offscreen, PositionOf(panel), panel);
            Assert.AreEqual(2, controller.Markers.Length);
            foreach (GameObject marker in controller.Markers)
                Assert.AreEqual(Offscreen, marker.transform.localPosition);
            Assert.IsNotNull(controller.DistanceLine);
            controller.enabled = false;
            Assert.AreEqual(Offscreen, controller.DistanceLine.transform.localPosition);
            Assert.AreEqual(Offscreen, PositionOf(GameSceneNames.ChoicePanel));
        }

        [Test]
        public void ResetRoundGivesThreeLivesTenSecondsAndTheStoredBest()
        {
            GameController controller = PlayOnTheMap(0, 2);
            ProgressStore.SubmitScore(0, 2, 23);
            controller.Lives = 0;
            controller.QuestionTime = 2f;
            controller.ResetRound();
            Assert.AreEqual(3, controller.Lives);
            Assert.AreEqual(10f, controller.QuestionTime);
            Assert.AreEqual(10f, controller.TimeLeft);
            Assert.AreEqual(23, controller.PreviousBest);
            Assert.IsTrue(ContentProvider.Records.Count > 100, "the mode's baked content");
        }

        [Test]
        public void GoToStepDoesNothingOnAnotherScreenAndAResumeKeepsTheQuestion()
        {
            GameController controller = PlayOnTheMap(4, 0);
            AppBootstrap.SetScreen(9);
            controller.GoToStep(3);
            Assert.AreEqual(0, controller.Step, "another screen is current");

            AppBootstrap.SetScreen(GameController.GameScreen);
            controller.GoToStep(3);
            controller.TimeLeft = 6.5f;
            GameObject choices = GameObject.Find(GameSceneNames.ChoicePanel);
            choices.transform.localPosition = new Vector3(0f, 90f, 0f);
            controller.Paused = true;
            AppBootstrap.SetScreen(9);
            controller.enabled = false;
            EngineHost.StepFrames(3);
            AppBootstrap.SetScreen(GameController.GameScreen);
            controller.enabled = true;
            Assert.AreEqual(3, controller.Step);
            Assert.AreEqual(6.5f, controller.TimeLeft);
            Assert.AreEqual(new Vector3(0f, 90f, 0f), choices.transform.localPosition);
        }

        static bool Near(Color32 a, Color32 b, int tolerance)
        {
            return Math.Abs(a.r - b.r) <= tolerance && Math.Abs(a.g - b.g) <= tolerance && Math.Abs(a.b - b.b) <= tolerance;
        }

        /// The pixels in the confetti's colours (gold to red) within `reach` pixels of a screen point.
        static int ConfettiPixelsNear(PngImage image, Vector3 screen, int reach)
        {
            int count = 0;
            for (int y = (int)screen.y - reach; y < (int)screen.y + reach; ++y)
                for (int x = (int)screen.x - reach; x < (int)screen.x + reach; ++x)
                {
                    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
                        continue;
                    Color32 p = image.ScreenPixel(x, y);
                    if (p.r >= 200 && p.b <= 110 && p.r - p.g >= 30)
                        ++count;
                }
            return count;
        }

        [Test]
        public void TheRoundsBurstsWaitUntilPlayedAndDrawOverTheHud()
        {
            GameController controller = PlayOnTheMap(0, 0);
            for (int i = 0; i < GameController.AnswerButtonCount; ++i)
            {
                GameObject answerBurst = GameObject.Find(GameSceneNames.AnswerPrefix + i + GameSceneNames.BurstSuffix);
                Assert.IsNotNull(answerBurst, "answer " + i + "'s burst");
                Assert.IsFalse(answerBurst.GetComponent<ParticleSystem>().isPlaying, "answer " + i + "'s burst waits");
            }
            controller.enabled = false;
            Camera hud = GameObject.Find(GameSceneNames.HudCamera).GetComponent<Camera>();
            foreach (string[] pair in new[] {new[] {GameSceneNames.SliderPanel, RoundTexts.SliderBurst},
                                             new[] {GameSceneNames.WordPanel, RoundTexts.WordBurst}})
            {
                GameObject.Find(pair[0]).transform.localPosition = Vector3.zero;
                GameObject burstObject = GameObject.Find(pair[1]);
                Assert.IsNotNull(burstObject, pair[1]);
                Assert.AreEqual(hud.cullingMask, 1 << burstObject.layer, pair[1] + " is on the HUD's layer");
                ParticleSystem burst = burstObject.GetComponent<ParticleSystem>();
                Assert.IsFalse(burst.isPlaying, pair[1] + " waits");
                EngineHost.StepFrames(2);
                Vector3 at = hud.WorldToScreenPoint(burstObject.transform.position);
                PngImage before = PngImage.Read(EngineHost.CaptureFrame(pair[1] + "-before.png"));
                Assert.AreEqual(0, ConfettiPixelsNear(before, at, 160), pair[1] + " before it plays");

                burst.Play();
                EngineHost.StepFrames(12);
                PngImage playing = PngImage.Read(EngineHost.CaptureFrame(pair[1] + "-playing.png"));
                int confetti = ConfettiPixelsNear(playing, at, 160);
                Assert.IsTrue(confetti > 1000, pair[1] + " playing shows " + confetti + " confetti pixels");
                // A burst, not a stream: over after its particles' lives.
                EngineHost.StepFrames(90);
                Assert.IsFalse(burst.isPlaying, pair[1] + " is over");
                GameObject.Find(pair[0]).transform.localPosition = Offscreen;
            }
        }

        [Test]
        public void ThePuzzlesTilesFadeInWithTheirLettersWhenTheAnswersOpen()
        {
            GameClock.Set(new DateTime(2026, 3, 1, 12, 0, 0));
            try
            {
                GameController controller = PlayOnTheMap(GameData.DailyMode, 0);
                for (int frame = 0; frame < 60 * 60 && controller.Step != 3; ++frame)
                    EngineHost.StepFrames(1);
                Assert.AreEqual(3, controller.Step, "the puzzle is open");
                EngineHost.StepFrames(30);
                int tiles = 0;
                for (GameObject tile; (tile = GameObject.Find(LetterTile.TilePrefix + tiles)) != null; ++tiles)
                {
                    Transform label = tile.transform.Find(RoundTexts.TileLetterLabel);
                    Assert.IsNotNull(label, "tile " + tiles + " has its letter");
                    UITextWidget letter = label.GetComponent<UITextWidget>();
                    Assert.AreEqual(tile.GetComponent<LetterTile>().Letter, letter.text);
                    Assert.AreNear(1.0, letter.alpha, 1e-3, "tile " + tiles + "'s letter has faded in");
                    foreach (Transform part in tile.transform)
                        Assert.AreNear(1.0, part.GetComponent<UIWidget>().alpha, 1e-3, part.name + " of tile " + tiles);
                }
                Assert.AreEqual(LetterTile.TargetLetters.Length, tiles, "a tile a letter");
            }
            finally
            {
                GameClock.Reset();
            }
        }

        [Test]
        public void AFrameShowsTheMapUnderTheHud()
        {
            GameController controller = PlayOnTheMap(0, 0);
            Assert.IsTrue(GameObject.Find(GameSceneNames.HudCamera).GetComponent<Camera>().enabled);
            EngineHost.StepFrames(40);
            string path = EngineHost.CaptureFrame("map-under-hud.png");
            Assert.IsNotNull(path);
            PngImage image = PngImage.Read(path);
            int width = image.width, height = image.height;
            float unitsToPixels = height / 960f;

            // The score frame, slid in to (200, 430) of the HUD's 960-unit height, right of a label.
            Color32 frame = image.ScreenPixel((int)(width * 0.5f + 170f * unitsToPixels), (int)(height * 0.5f + 430f * unitsToPixels));
            // The map, below the HUD's panels.
            Color32 map = image.ScreenPixel(width / 2, (int)(height * 0.5f + 150f * unitsToPixels));
            Assert.IsTrue(map.r + map.g + map.b > 200, "the map is drawn: " + map);
            Assert.IsTrue(frame.b > frame.r && frame.r + frame.g + frame.b < map.r + map.g + map.b,
                          "the HUD's dark frame lies over the map: " + frame + " against " + map);
            Assert.IsFalse(Near(frame, map, 8));
            Assert.AreEqual(GameController.Instance, controller);
        }
    }
}
