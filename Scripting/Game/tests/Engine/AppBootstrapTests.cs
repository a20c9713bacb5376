// Start-up and the screen switch on the engine: the bootstrap shows screen 0 at the end of the
// first frame in which the screens level's ready object exists, and SetScreen shows one screen
// at a time. The screen slots are pointed at probes for the tests.
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class AppBootstrapTests
    {
        static ScreenProbe s_First, s_Second, s_Popup;

        static GameObject MakeBootstrap()
        {
            GameEngineHost.UseTestSettings();
            AppBootstrap.ScreenSlots[0] = typeof(FirstScreenProbe).FullName;
            AppBootstrap.ScreenSlots[1] = typeof(SecondScreenProbe).FullName;
            AppBootstrap.ScreenSlots[13] = typeof(PopupScreenProbe).FullName;
            GameObject inactive = new GameObject("Bootstrap");
            inactive.SetActive(false);
            s_First = inactive.AddComponent<FirstScreenProbe>();
            s_Second = inactive.AddComponent<SecondScreenProbe>();
            s_Popup = inactive.AddComponent<PopupScreenProbe>();
            foreach (ScreenProbe probe in new ScreenProbe[] {s_First, s_Second, s_Popup})
                probe.enabled = false;
            inactive.AddComponent<AppBootstrap>();
            inactive.SetActive(true);
            return inactive;
        }

        [Test]
        public void ScreenZeroIsShownAtTheEndOfTheFirstFrameInWhichTheReadyObjectExists()
        {
            MakeBootstrap();
            Assert.AreEqual(AppBootstrap.TargetFrameRate, Application.targetFrameRate);
            EngineHost.StepFrames(3);
            Assert.IsFalse(s_First.enabled, "no screens level yet");
            Assert.AreEqual(0, s_First.enables);

            new GameObject(AppBootstrap.ScreensReadyObjectName);
            EngineHost.StepFrames(1);
            Assert.IsTrue(s_First.enabled, "at the end of the frame the object first existed in");
            Assert.AreEqual(1, s_First.enables);
            Assert.IsFalse(s_Second.enabled);
            EngineHost.StepFrames(2);
            Assert.AreEqual(1, s_First.enables, "once");
            Assert.AreEqual(0, AppBootstrap.GetCurrentScreen());
        }

        [Test]
        public void TheSeedIsTheWholeSecondsOfTheEngineClockAtWakeUp()
        {
            EngineHost.StepFrames(200);
            float now = Time.time;
            MakeBootstrap();
            float first = OrvelEngine.Random.Range(0f, 1f), second = OrvelEngine.Random.Range(0f, 1f);
            Assert.IsTrue(now >= 3f && now < 4f, "clock " + now);
            OrvelEngine.Random.seed = 3;
            Assert.AreEqual(first, OrvelEngine.Random.Range(0f, 1f), "the draws of seed 3");
            Assert.AreEqual(second, OrvelEngine.Random.Range(0f, 1f));
        }

        [Test]
        public void TheBootSequenceCannotBeReset()
        {
            MakeBootstrap();
            Assert.Throws<System.NotSupportedException>(() => AppBootstrap.BootstrapInstance.BootSequence().Reset());
        }

        [Test]
        public void SetScreenShowsOneScreenRerunsTheShownOnesHooksAndElevenShowsNone()
        {
            MakeBootstrap();
            AppBootstrap.SetScreen(1);
            Assert.AreEqual(1, AppBootstrap.GetCurrentScreen());
            Assert.IsTrue(s_Second.enabled);
            Assert.IsFalse(s_First.enabled);

            AppBootstrap.SetScreen(1);
            Assert.IsTrue(s_Second.enabled);
            Assert.AreEqual(2, s_Second.enables, "enabled again");
            Assert.AreEqual(1, s_Second.disables, "after being disabled");

            AppBootstrap.SetScreen(13);
            Assert.IsTrue(s_Popup.enabled);
            Assert.IsFalse(s_Second.enabled);

            AppBootstrap.SetScreen(AppBootstrap.NoScreen);
            Assert.AreEqual(11, AppBootstrap.GetCurrentScreen());
            foreach (ScreenProbe probe in new ScreenProbe[] {s_First, s_Second, s_Popup})
                Assert.IsFalse(probe.enabled, probe.GetType().Name);
            AppBootstrap.SetScreen(-4);
            Assert.AreEqual(-4, AppBootstrap.GetCurrentScreen());
            Assert.IsFalse(s_First.enabled);
        }
    }
}
