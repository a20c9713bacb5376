// A round on the engine as the tests build it: a small map and HUD made in code, content given
// as a text resource, the controller started as the loading screen starts it, answers given as
// the answer buttons' actions give them (SelectedAnswer, then step 4) and frames stepped until
// the round goes on.
using System;
using System.IO;
using System.Runtime.InteropServices;
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    static class RoundFixture
    {
        [DllImport("__Internal")] static extern void GameEngineTest_AllowSignIn(int allow);
        [DllImport("__Internal")] static extern void GameEngineTest_WaitForServiceCompletions();
        [DllImport("__Internal")] static extern IntPtr GameEngineTest_StoredAchievement(string identifier);

        public const int CityCount = 6;

        public static string CityContent()
        {
            string xml = "<Content>";
            for (int i = 0; i < CityCount; ++i)
                xml += "<Place name=\"city." + i + "\" shape=\"City" + i + "\" category=\"country\" level=\"LevelEurope\"/>";
            return xml + "</Content>";
        }

        public static string CountryContent(string value)
        {
            string xml = "<Content>";
            for (int i = 0; i < CityCount; ++i)
                xml += "<Place name=\"land." + i + "\" shape=\"City" + i + "\" level=\"LevelEurope\" value=\"" + value +
                       "\" levelOutline=\"LevelBeginner\"/>";
            return xml + "</Content>";
        }

        /// The map with point targets City0-5 in its target container and a place marker, the
        /// answer buttons with their content widgets' fades, the bottom panel, the slider and the
        /// word panel's templates. Outside modes 1 and 8 the targets are framed as points (the
        /// controller logs that they have no shape), which is all these rounds need of them.
        public static void BuildScene()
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
            GameObject marker = new GameObject(GameSceneNames.Marker);
            marker.transform.parent = map.transform;
            UIScaleTween grow = marker.AddComponent<UIScaleTween>();
            grow.startValue = Vector3.zero;
            grow.durationSeconds = 0.1f;
            grow.enabled = false;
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

        /// A round of the mode and level as the loading screen starts it, on the content given as
        /// the mode's resource: the controller finds the map, resets the round and the game
        /// screen is shown.
        public static GameController StartRound(int mode, int level, string content)
        {
            GameEngineHost.UseTestSettings();
            new GameObject(PlatformCommunicator.ObjectName).AddComponent<PlatformCommunicator>();
            ProgressStore.StartUp();
            Assert.IsTrue(EngineHost.CreateTextAsset(GameData.ContentResourcePaths[mode], content, true));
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

        public static void StepUntil(Func<bool> condition, int maxFrames, string what)
        {
            for (int frame = 0; frame < maxFrames; ++frame)
            {
                if (condition())
                    return;
                EngineHost.StepFrames(1);
            }
            Assert.IsTrue(condition(), what + " within " + maxFrames + " frames");
        }

        public static void Answer(GameController controller, bool right)
        {
            int c = ContentProvider.CorrectIndex;
            controller.SelectedAnswer = right ? c : (c + 1) % GameData.AnswerCounts[GameData.CurrentMode];
            controller.GoToStep(4);
        }

        public static string[] AnalyticsEvents()
        {
            string path = Path.Combine(EngineHost.DeviceRoot, "Analytics/events.jsonl");
            return File.Exists(path) ? File.ReadAllLines(path) : new string[0];
        }

        /// The results screen the round's end writes to, not shown (the screens level is not loaded).
        public static ResultsScreen MakeResultsScreen()
        {
            GameObject go = new GameObject("Results");
            go.SetActive(false);
            ResultsScreen results = go.AddComponent<ResultsScreen>();
            results.enabled = false;
            go.SetActive(true);
            Assert.AreEqual(results, ResultsScreen.Instance);
            return results;
        }

        /// The local player signs in to the game service (before the round starts it).
        public static void AllowSignIn()
        {
            GameEngineTest_AllowSignIn(1);
        }

        /// The game service's requests complete and their handlers run.
        public static void SettleService()
        {
            GameEngineTest_WaitForServiceCompletions();
            EngineHost.StepFrames(1);
            GameEngineTest_WaitForServiceCompletions();
            EngineHost.StepFrames(1);
        }

        /// The percent the game service stored for the achievement (with the product's prefix);
        /// empty when none.
        public static string StoredAchievement(string identifier)
        {
            return Marshal.PtrToStringAnsi(GameEngineTest_StoredAchievement(ProductSettings.Current.AchievementIdPrefix + identifier));
        }
    }
}
