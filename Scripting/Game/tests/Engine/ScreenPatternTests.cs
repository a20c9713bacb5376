// The screen-controller pattern on the engine: a screen localizes once per run, switches its
// buttons with its visibility, plays its entry and exit, answers a navigation axis and the back
// key; the confirmation pop-up's questions and answers; the position follower's easing.
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    /// A screen of the pattern with two buttons, one label, a sliding panel and a backdrop.
    public class PatternScreen : ScreenController
    {
        public static GameObject s_Root;
        public static int localizations;

        protected override GameObject Root
        {
            get { return s_Root; }
            set { s_Root = value; }
        }

        protected override string RootName
        {
            get { return "PatternRoot"; }
        }

        protected override string[] ButtonNames
        {
            get { return new[] {"PatternA", "PatternB"}; }
        }

        protected override string DefaultButtonName
        {
            get { return "PatternB"; }
        }

        protected override string BackTargetName
        {
            get { return "PatternA"; }
        }

        protected override string SoundSourceName
        {
            get { return "PatternPanel"; }
        }

        protected override string[] TweenedObjectNames
        {
            get { return new[] {"PatternPanel", "PatternBackdrop"}; }
        }

        protected override Label[] Labels()
        {
            return new[] {new Label("PatternTitle", false, "title " + (++localizations))};
        }

        public static void BuildScene()
        {
            GameObject root = MenuFixture.Make("PatternRoot");
            root.transform.localPosition = new Vector3(5f, 6f, 0f);
            MenuFixture.Button("PatternA", MenuActionHub.ActionInert, root);
            MenuFixture.Button("PatternB", MenuActionHub.ActionInert, root);
            MenuFixture.Label("PatternTitle", root);
            MenuFixture.SlidingPanel("PatternPanel", new Vector3(0f, -500f, 0f), root);
            MenuFixture.Backdrop("PatternBackdrop", root);
        }
    }

    public class ScreenPatternTests
    {
        static void BuildPopupScene()
        {
            GameObject root = MenuFixture.Make(ConfirmPopup.PopupRootName);
            MenuFixture.SlidingPanel(ConfirmPopup.PopupPanelName, new Vector3(0f, 400f, 0f), root);
            MenuFixture.Backdrop(ConfirmPopup.PopupBackdropName, root);
            MenuFixture.Label(ConfirmPopup.PopupMessageName, root).text = "before";
            MenuFixture.Button(ConfirmPopup.ConfirmButtonName, MenuActionHub.ActionConfirm, root);
            MenuFixture.Button(ConfirmPopup.CancelButtonName, MenuActionHub.ActionCancel, root);
            MenuFixture.Label(ConfirmPopup.ConfirmLabelName, root);
            MenuFixture.Label(ConfirmPopup.CancelLabelName, root);
        }

        // Slots 0 and 1 hold probes, 13 the pop-up.
        static void MakePopupBootstrap()
        {
            MenuFixture.MakeSounds();
            BuildPopupScene();
            GameObject bootstrap = MenuFixture.MakeBootstrap(typeof(FirstScreenProbe), typeof(SecondScreenProbe));
            bootstrap.SetActive(false);
            AppBootstrap.ScreenSlots[ScreenIndex.Popup] = typeof(ConfirmPopup).FullName;
            bootstrap.AddComponent<ProgressStore>();
            bootstrap.AddComponent<ConfirmPopup>().enabled = false;
            bootstrap.SetActive(true);
        }

        [Test]
        public void AShownScreenLocalizesOnceSwitchesItsButtonsAndPlaysItsEntryAndExit()
        {
            MenuFixture.MakeSounds();
            PatternScreen.BuildScene();
            MenuFixture.MakeBootstrap(typeof(FirstScreenProbe), typeof(PatternScreen));
            foreach (string name in new[] {"PatternA", "PatternB"})
                GameObject.Find(name).GetComponent<UIActionButton>().SetInteractive(false);
            GameObject panel = GameObject.Find("PatternPanel");

            AppBootstrap.SetScreen(ScreenIndex.Settings);
            Assert.AreEqual(1, PatternScreen.localizations);
            Assert.AreEqual("title 1", GameObject.Find("PatternTitle").GetComponent<UITextWidget>().text);
            Assert.IsTrue(MenuFixture.Interactive("PatternA") && MenuFixture.Interactive("PatternB"));
            Assert.AreEqual(Vector3.zero, PatternScreen.s_Root.transform.localPosition, "the root at the origin");
            Assert.AreEqual(ScreenController.EntrySound, MenuFixture.ClipIndex(panel.GetComponent<AudioSource>()));
            UIPositionTween slide = panel.GetComponent<UIPositionTween>();
            Assert.IsTrue(slide.enabled && slide.Direction == PlayDirection.Forward, "the panel slides in");
            EngineHost.StepFrames(40);
            Assert.AreEqual(Vector3.zero, panel.transform.localPosition);
            Assert.AreEqual(1f, GameObject.Find("PatternBackdrop").GetComponent<UIAlphaTween>().Progress);

            AppBootstrap.SetScreen(ScreenIndex.MainMenu);
            Assert.IsFalse(MenuFixture.Interactive("PatternA") || MenuFixture.Interactive("PatternB"));
            Assert.AreEqual(ScreenController.ExitSound, MenuFixture.ClipIndex(panel.GetComponent<AudioSource>()));
            Assert.IsTrue(slide.Direction == PlayDirection.Backward, "the panel slides out");

            AppBootstrap.SetScreen(ScreenIndex.Settings);
            Assert.AreEqual(1, PatternScreen.localizations, "no second localization");
            Assert.IsTrue(MenuFixture.Interactive("PatternA"));
        }

        [Test]
        public void AnAxisAtRestSelectsNothingAndAMovedOneSelectsTheDefaultButtonOnce()
        {
            MenuFixture.MakeSounds();
            PatternScreen.BuildScene();
            MenuFixture.MakeBootstrap(typeof(FirstScreenProbe), typeof(PatternScreen));
            AppBootstrap.SetScreen(ScreenIndex.Settings);
            EngineHost.SetJoystickAxis(1, 0, 0f);
            EngineHost.StepFrames(3);
            Assert.IsNull(UICamera.GetSelected(), "an axis at rest");

            EngineHost.SetJoystickAxis(1, 1, 1f);
            EngineHost.StepFrames(1);
            Assert.AreEqual("PatternB", UICamera.GetSelected().name);
            GameObject other = GameObject.Find("PatternA");
            UICamera.SetSelected(other);
            EngineHost.StepFrames(2);
            Assert.AreEqual(other, UICamera.GetSelected(), "a selection is left to the event camera");
        }

        [Test]
        public void TheBackKeyClicksTheScreensBackTarget()
        {
            MenuFixture.MakeSounds();
            PatternScreen.BuildScene();
            MenuFixture.MakeBootstrap(typeof(FirstScreenProbe), typeof(PatternScreen));
            AppBootstrap.SetScreen(ScreenIndex.Settings);
            EngineHost.StepFrames(1);
            AudioSource own = GameObject.Find("PatternA").GetComponent<AudioSource>();
            Assert.AreEqual(-1, MenuFixture.ClipIndex(own));
            MenuFixture.TapKey(ScreenController.BackKey);
            Assert.AreEqual(MenuActionHub.ForwardClickSound, MenuFixture.ClipIndex(own), "the inert action's click");
            Assert.IsTrue(MenuFixture.Interactive("PatternA"), "and it stays usable");
        }

        [Test]
        public void ThePopupsModeIsResetWhenItWakesAndEachModeWritesItsQuestion()
        {
            Assert.AreEqual(ConfirmPopup.ResetMode, ConfirmPopup.GetMode(), "before the pop-up wakes");
            MakePopupBootstrap();
            Assert.AreEqual(ConfirmPopup.NoMode, ConfirmPopup.GetMode());
            UITextWidget message = GameObject.Find(ConfirmPopup.PopupMessageName).GetComponent<UITextWidget>();
            ConfirmPopup.SetMode(7);
            Assert.AreEqual("before", message.text, "another mode leaves the text");
            ConfirmPopup.SetMode(ConfirmPopup.QuitMode);
            Assert.AreEqual(ConfirmPopup.QuitQuestionKey, message.text);
            ConfirmPopup.SetMode(ConfirmPopup.ResetMode);
            Assert.AreEqual(ConfirmPopup.ResetQuestionKey + ConfirmPopup.PopupSeparator + ConfirmPopup.ResetWarningKey,
                            message.text);
            Assert.AreEqual(ConfirmPopup.ResetMode, ConfirmPopup.GetMode());
        }

        [Test]
        public void TheBackKeyOnThePopupCancelsToTheScreenTheQuestionBelongsTo()
        {
            MakePopupBootstrap();
            int[][] cases = {new[] {ConfirmPopup.QuitMode, ScreenIndex.MainMenu},
                             new[] {ConfirmPopup.ResetMode, ScreenIndex.Settings}};
            foreach (int[] c in cases)
            {
                AppBootstrap.SetScreen(ScreenIndex.Popup);
                ConfirmPopup.SetMode(c[0]);
                EngineHost.StepFrames(1);
                MenuFixture.TapKey(ScreenController.BackKey);
                Assert.AreEqual(c[1], AppBootstrap.GetCurrentScreen(), "after question " + c[0]);
                Assert.AreEqual(MenuActionHub.BackClickSound, MenuFixture.ClipIndex(MenuFixture.HolderSource()));
            }
        }

        [Test]
        public void ConfirmingAResetClearsTheProgressAndShowsTheSettings()
        {
            MakePopupBootstrap();
            ProgressStore.SubmitScore(0, 1, 30);
            ProgressStore.MarkDailyPlayedToday();
            AppBootstrap.SetScreen(ScreenIndex.Popup);
            ConfirmPopup.SetMode(ConfirmPopup.ResetMode);
            MenuActionHub.SimulateClick(ConfirmPopup.ConfirmButtonName);
            Assert.AreEqual(ScreenIndex.Settings, AppBootstrap.GetCurrentScreen());
            Assert.AreEqual(0, ProgressStore.GetBestScore(0, 1));
            Assert.IsFalse(ProgressStore.IsDailyPlayedToday());
            Assert.AreEqual(MenuActionHub.ForwardClickSound, MenuFixture.ClipIndex(MenuFixture.HolderSource()));
            Assert.IsFalse(MenuFixture.Interactive(ConfirmPopup.ConfirmButtonName), "the pop-up is hidden");
        }

        [Test]
        public void APositionFollowerClosesFrameTimeTimesTwoOfTheDistanceEachFrame()
        {
            GameObject go = new GameObject("follower");
            go.transform.localPosition = new Vector3(0f, 0f, 0f);
            go.AddComponent<PositionFollower>().target = new Vector3(300f, 0f, -60f);
            EngineHost.StepFrames(1);
            Vector3 p = go.transform.localPosition;
            Assert.AreNear(300f / 30f, p.x, 1e-3, "a thirtieth at 60 frames a second");
            Assert.AreNear(-2f, p.z, 1e-4);
            EngineHost.StepFrames(1);
            Assert.AreNear(10f + 290f / 30f, go.transform.localPosition.x, 1e-3);
        }
    }
}
