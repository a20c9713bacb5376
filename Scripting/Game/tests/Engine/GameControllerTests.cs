// The game controller's set-up on a small game screen built in code: the round's reset, the map
// layers each mode shows, the HUD objects parked off the screen, the step machine that acts only
// on the game screen, and a resume after a pause that keeps the question as it was.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class GameControllerTests
    {
        static readonly Vector3 Offscreen = new Vector3(8000f, 8000f, 8000f);

        static GameObject Make(string name, GameObject parent)
        {
            GameObject made = new GameObject(name);
            if (parent != null)
                made.transform.parent = parent.transform;
            return made;
        }

        /// The map's root and layers, a marker, the three answer panels and the question panel
        /// (with the position tween it slides in with).
        static void MakeGameScreen()
        {
            GameObject map = Make(GameSceneNames.MapRoot, null);
            foreach (string layer in GameSceneNames.MapLayers)
                Make(layer, map);
            Make(GameSceneNames.Marker, map).AddComponent<UIScaleTween>();
            GameObject hud = Make("Hud", null);
            foreach (string panel in new[] {GameSceneNames.ChoicePanel, GameSceneNames.SliderPanel, GameSceneNames.WordPanel})
                Make(panel, hud).transform.localPosition = new Vector3(0f, -90f, 0f);
            UIPositionTween slide = Make(GameSceneNames.QuestionPanel, hud).AddComponent<UIPositionTween>();
            slide.startValue = new Vector3(0f, 400f, 0f);
            slide.endValue = new Vector3(0f, 200f, 0f);
            slide.enabled = false;
        }

        /// The controller as the loading screen leaves it: woken, its scene objects found, its
        /// screen not yet shown.
        static GameController MakeController(int mode)
        {
            GameEngineHost.UseTestSettings();
            ProgressStore.StartUp();
            GameData.CurrentMode = mode;
            GameData.CurrentLevel = 0;
            MakeGameScreen();
            GameObject holder = new GameObject("Bootstrap");
            holder.SetActive(false);
            GameController controller = holder.AddComponent<GameController>();
            controller.enabled = false;
            holder.SetActive(true);
            Assert.AreEqual(controller, GameController.Instance, "set when it wakes");
            controller.FindSceneObjects();
            return controller;
        }

        static void ShowGameScreen(GameController controller)
        {
            AppBootstrap.SetScreen(GameController.GameScreen);
            controller.enabled = true;
        }

        static Vector3 PositionOf(string name)
        {
            return GameObject.Find(name).transform.localPosition;
        }

        [Test]
        public void ResetRoundStartsWithThreeLivesTenSecondsAndTheStoredBest()
        {
            GameController controller = MakeController(0);
            ProgressStore.SubmitScore(0, 0, 17);
            controller.Score = 5;
            controller.Streak = 2;
            controller.Lives = 1;
            controller.QuestionTime = 3f;
            controller.TimeLeft = 1f;
            controller.Paused = true;
            controller.ResetRound();
            Assert.AreEqual(0, controller.Score);
            Assert.AreEqual(0, controller.Streak);
            Assert.AreEqual(17, controller.PreviousBest);
            Assert.AreEqual(3, controller.Lives);
            Assert.AreEqual(10f, controller.QuestionTime);
            Assert.AreEqual(10f, controller.TimeLeft);
            Assert.IsFalse(controller.Paused);
            Assert.IsNotNull(ContentProvider.Records, "the mode's content is loaded");
        }

        [Test]
        public void FindSceneObjectsFindsTheTwelveLayersAndCopiesTheMarker()
        {
            GameController controller = MakeController(0);
            Assert.AreEqual(GameController.MapLayerCount, controller.MapLayers.Length);
            for (int layer = 0; layer < GameController.MapLayerCount; ++layer)
                Assert.AreEqual(GameSceneNames.MapLayers[layer], controller.MapLayers[layer].name);
            Assert.AreEqual(2, controller.Markers.Length);
            Assert.IsTrue(controller.Markers[0] != controller.Markers[1] && controller.Markers[1] != null);
            Assert.AreEqual(controller.Markers[0].transform.parent, controller.Markers[1].transform.parent);
        }

        [Test]
        public void EachModeShowsItsMapLayers()
        {
            GameController controller = MakeController(0);
            ShowGameScreen(controller);
            int[][] shownByMode = {
                new[] {0, 1, 3, 4, 5, 6, 7, 8, 9}, new[] {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}, new[] {0, 1, 3, 4, 5, 6, 7, 8, 9},
                new[] {0, 1, 3, 4, 5, 6, 7, 8, 9}, new[] {0, 1, 3, 4, 5, 6, 7, 8, 9}, new[] {0, 1, 3, 4, 5, 6, 7, 8, 9},
                new[] {0, 1, 3, 4, 5, 6, 7, 8, 9}, new[] {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, new[] {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                new[] {7}, new[] {7}, new[] {0, 1, 3, 4, 5, 6, 7, 8, 9}};
            for (int mode = 0; mode < GameData.ModeCount; ++mode)
            {
                controller.enabled = false;
                GameData.CurrentMode = mode;
                controller.enabled = true;
                List<int> shown = new List<int>(shownByMode[mode]);
                for (int layer = 0; layer < GameController.MapLayerCount; ++layer)
                    Assert.AreEqual(shown.Contains(layer), controller.MapLayers[layer].activeSelf, "mode " + mode + " layer " + layer);
            }
        }

        [Test]
        public void HiddenHudObjectsAreParkedOffTheScreen()
        {
            GameController controller = MakeController(0);
            ShowGameScreen(controller);
            foreach (string panel in new[] {GameSceneNames.ChoicePanel, GameSceneNames.SliderPanel, GameSceneNames.WordPanel})
                Assert.AreEqual(Offscreen, PositionOf(panel), panel);
            foreach (GameObject marker in controller.Markers)
                Assert.AreEqual(Offscreen, marker.transform.localPosition);
            Assert.AreEqual(new Vector3(0f, 200f, 0f), PositionOf(GameSceneNames.QuestionPanel), "slid in");
            Assert.AreEqual(0, controller.Step);

            controller.enabled = false;
            GameData.CurrentMode = GameData.DailyMode;
            controller.enabled = true;
            Assert.AreEqual(Offscreen, PositionOf(GameSceneNames.QuestionPanel), "the daily puzzle has no question panel");
        }

        [Test]
        public void GoToStepDoesNothingWhileAnotherScreenIsCurrent()
        {
            GameController controller = MakeController(0);
            ShowGameScreen(controller);
            controller.Paused = true;
            AppBootstrap.SetScreen(9);
            controller.GoToStep(3);
            Assert.AreEqual(0, controller.Step);
            Assert.IsTrue(controller.Paused);

            AppBootstrap.SetScreen(GameController.GameScreen);
            controller.GoToStep(3);
            Assert.AreEqual(3, controller.Step);
            Assert.IsFalse(controller.Paused, "a step clears the pause");
            controller.GoToStep(42);
            Assert.AreEqual(42, controller.Step, "other values only set the step");
        }

        [Test]
        public void AResumeAfterAPauseKeepsTheStepTheTimeAndTheAnswerPanel()
        {
            GameController controller = MakeController(0);
            ShowGameScreen(controller);
            GameObject choices = GameObject.Find(GameSceneNames.ChoicePanel);
            choices.transform.localPosition = new Vector3(0f, 90f, 0f);
            controller.Step = 3;
            controller.TimeLeft = 4.25f;
            controller.QuestionTime = 8f;

            controller.Paused = true;
            AppBootstrap.SetScreen(9);
            controller.enabled = false;
            Assert.AreEqual(Offscreen, choices.transform.localPosition, "hidden with the HUD");
            AppBootstrap.SetScreen(GameController.GameScreen);
            controller.enabled = true;

            Assert.AreEqual(3, controller.Step);
            Assert.AreEqual(4.25f, controller.TimeLeft);
            Assert.AreEqual(8f, controller.QuestionTime, "set-up stopped after the HUD");
            Assert.AreEqual(new Vector3(0f, 90f, 0f), choices.transform.localPosition, "back where it was");
            Assert.AreEqual(Offscreen, PositionOf(GameSceneNames.SliderPanel));
        }
    
        /// The shared back button with its hub, icons and label, started.
        static void MakeBackButton()
        {
            GameObject button = Make(SharedBackButton.BackButtonName, null);
            button.AddComponent<BoxCollider>();
            button.AddComponent<UIImageWidget>();
            button.AddComponent<UIActionButton>();
            button.AddComponent<MenuActionHub>();
            button.AddComponent<SharedBackButton>();
            Make(SharedBackButton.BackIconAName, button).AddComponent<UIImageWidget>();
            Make(SharedBackButton.BackIconBName, button).AddComponent<UIImageWidget>();
            Make(SharedBackButton.BackLabelName, button).AddComponent<UITextWidget>();
            EngineHost.StepFrames(1);
        }

        [Test]
        public void TheBackButtonPausesARoundAndLeavesTheDailyPuzzle()
        {
            MakeBackButton();
            GameController controller = MakeController(0);
            SharedBackButton.Button.SetInteractive(false);
            ShowGameScreen(controller);
            Assert.AreEqual(MenuActionHub.ActionPause, SharedBackButton.Hub.actionName);
            Assert.IsFalse(SharedBackButton.IconA.enabled);
            Assert.IsTrue(SharedBackButton.IconB.enabled);
            Assert.AreEqual(SharedBackButton.BackKeyB, SharedBackButton.Label.text, "the key is its own text without a table");
            Assert.IsTrue(SharedBackButton.Button.IsInteractive());

            controller.enabled = false;
            GameData.CurrentMode = GameData.DailyMode;
            controller.enabled = true;
            Assert.AreEqual(MenuActionHub.ActionQuitRound, SharedBackButton.Hub.actionName);
            Assert.IsTrue(SharedBackButton.IconA.enabled);
            Assert.IsFalse(SharedBackButton.IconB.enabled);
            Assert.AreEqual(SharedBackButton.BackKeyA, SharedBackButton.Label.text);
        }
    }
}
