// The loading screen between the menus and a round, and the pause menu over a round: the map
// found at once or loaded and waited for up to the time limit, the round reset and opened; the
// pause menu's back key as its resume button.
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class LoadingAndPauseTests
    {
        static readonly System.Type[] LoadingSlots = {
            null, null, null, null, typeof(ModesProbe), null, typeof(SelectionProbe), typeof(LoadingScreen), typeof(RoundProbe)
        };

        static GameObject BuildLoading()
        {
            MenuScene.BuildMainMenu();
            RoundScreensScene.BackButton();
            RoundScreensScene.BuildLoading();
            return RoundScreensScene.Bootstrap(LoadingSlots);
        }

        [Test]
        public void WithTheMapInTheRoundIsResetAndOpenedAfterHalfASecond()
        {
            GameObject bootstrap = BuildLoading();
            GameObject map = new GameObject(LoadingScreen.MapRootName);
            map.SetActive(false);
            GameController game = bootstrap.AddComponent<GameController>();
            game.enabled = false;
            game.MapRoot = map;
            game.Score = 9;
            game.Lives = 1;
            UIPositionTween back = GameObject.Find(SharedBackButton.BackButtonName).GetComponent<UIPositionTween>();
            back.CurrentValue = Vector3.zero;

            AppBootstrap.SetScreen(ScreenIndex.Loading);
            Assert.AreEqual(Vector3.zero, GameObject.Find(LoadingScreen.LoadingRootName).transform.localPosition);
            Assert.AreEqual(2f * Screen.width / Screen.height,
                            GameObject.Find(LoadingScreen.LoadingBackdropName).transform.localScale.x, "stretched to the screen");
            Assert.AreEqual(-1, MenuFixture.ClipIndex(MenuFixture.HolderSource()), "no sound");
            EngineHost.StepFrames(29);
            Assert.AreEqual(ScreenIndex.Loading, AppBootstrap.GetCurrentScreen());
            Assert.IsFalse(map.activeSelf);
            Assert.AreEqual(new Vector3(-400f, 0f, 0f), back.CurrentValue, "the back button leaves while the round loads");
            EngineHost.StepFrames(2);
            Assert.IsTrue(map.activeSelf, "the map shown again");
            Assert.AreEqual(ScreenIndex.Round, AppBootstrap.GetCurrentScreen());
            Assert.IsTrue(bootstrap.GetComponent<RoundProbe>().enabled);
            Assert.AreEqual(0, game.Score, "the round was reset");
            Assert.IsFalse(GameObject.Find(MainMenuScreen.DecorName), "the menu backdrop gives way to the map");
            Assert.AreEqual(GameController.StartLives, game.Lives);
        }

        [Test]
        public void AMapLevelThatNeverBringsItsRootIsGivenUpAfterTheLimitWithAnError()
        {
            object[][] cases = {new object[] {0, ScreenIndex.LevelSelect}, new object[] {GameData.DailyMode, ScreenIndex.ModeSelect}};
            int errors = 0;
            Application.RegisterLogCallback((message, trace, type) => {
                if (type == LogType.Error && message.Contains("has no object " + LoadingScreen.MapRootName))
                    ++errors;
            });
            foreach (object[] c in cases)
            {
                GameObject bootstrap = GameObject.Find("Bootstrap") ?? BuildLoading();
                GameData.CurrentMode = (int)c[0];
                AppBootstrap.SetScreen(ScreenIndex.Loading);
                RoundScreensScene.StepSeconds(0.5 + MapWaitLimit.LimitSeconds - 0.2);
                Assert.AreEqual(ScreenIndex.Loading, AppBootstrap.GetCurrentScreen(), "still waiting, mode " + c[0]);
                RoundScreensScene.StepSeconds(0.5);
                Assert.AreEqual((int)c[1], AppBootstrap.GetCurrentScreen(), "back to the selection, mode " + c[0]);
                Assert.IsFalse(bootstrap.GetComponent<LoadingScreen>().enabled);
                Assert.IsFalse(bootstrap.GetComponent<RoundProbe>().enabled, "no round");
            }
            Application.RegisterLogCallback(null);
            Assert.AreEqual(2, errors, "each give-up is reported");
        }

        [Test]
        public void ThePauseMenusBackKeyActsAsItsResumeButton()
        {
            RoundScreensScene.BuildPause();
            GameObject bootstrap = RoundScreensScene.Bootstrap(null, null, null, null, null, null, null, null,
                                                               typeof(RoundProbe), typeof(PauseScreen));
            AppBootstrap.SetScreen(ScreenIndex.Pause);
            Assert.AreEqual(ScreenController.EntrySound, MenuFixture.ClipIndex(MenuFixture.HolderSource()));
            foreach (string button in new[] {PauseScreen.PauseResumeName, PauseScreen.PauseButtonBName, PauseScreen.PauseButtonCName})
                Assert.IsTrue(MenuFixture.Interactive(button), button);
            RoundScreensScene.StepSeconds(1.0);
            MenuFixture.TapKey(ScreenController.BackKey);
            Assert.AreEqual(ScreenIndex.Round, AppBootstrap.GetCurrentScreen(), "resumed");
            Assert.IsTrue(bootstrap.GetComponent<RoundProbe>().enabled);
            Assert.IsFalse(MenuFixture.Interactive(PauseScreen.PauseButtonBName), "the pause buttons off with the menu");
            Assert.AreEqual(ScreenController.ExitSound, MenuFixture.ClipIndex(MenuFixture.HolderSource()));
        }
    }
}
