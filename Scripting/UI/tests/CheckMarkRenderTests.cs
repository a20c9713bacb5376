// End to end on a paused game: a tapped toggle grows its check mark through the animation player
// on the real-time clock, and the captured frames show it half and fully grown; a second tap
// shrinks it away.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class CheckMarkRenderTests
    {
        const float MarkSize = 100f;
        const float GrowSeconds = 0.5f;
        static readonly Color MarkColor = new Color(0f, 1f, 0f, 1f);

        /// The width in pixels of the mark's colour along the screen's middle row.
        static int MarkWidth(PngImage image)
        {
            int width = 0;
            for (int x = -80; x <= 80; ++x)
            {
                Color32 c = PixelScreen.At(image, x, 0f);
                if (c.g > 200 && c.r < 30 && c.b < 30)
                    ++width;
            }
            return width;
        }

        /// Taps the toggle at the screen's middle and waits for the click.
        static void Tap(UIToggleBox toggle)
        {
            bool before = toggle.isOn;
            EngineHost.PlayTouchScript("1 0 began 160 284\n2 0 ended 160 284\n");
            for (int frame = 0; frame < 10 && toggle.isOn == before; ++frame)
                EngineHost.StepFrames(1);
            Assert.AreEqual(!before, toggle.isOn, "the tap clicked the toggle");
        }

        /// Runs frames and a captured one, `seconds` of the test clock in all.
        static PngImage CaptureAfter(float seconds, string name)
        {
            int frames = Mathf.RoundToInt(seconds * 60f);
            EngineHost.StepFrames(frames - 1);
            string path = EngineHost.CaptureFrame(name);
            Assert.IsNotNull(path);
            return PngImage.Read(path);
        }

        [Test]
        public void ATappedToggleGrowsItsCheckMarkInRealTimeWhileTheGameIsPausedAndASecondTapShrinksIt()
        {
            Time.timeScale = 0f;
            UIBatchPanel panel = PixelScreen.Create(true);
            GameObject box = UIUtility.CreateChild(panel.gameObject);
            box.name = "toggle";
            box.AddComponent<BoxCollider>().size = new Vector3(MarkSize + 20f, MarkSize + 20f, 1f);
            SolidQuadWidget mark = UIScene.Quad(box.transform, UIScene.NewMaterial("mark"), 1, 0f, 0f,
                                                new Vector2(MarkSize, MarkSize), MarkColor);
            mark.pivot = WidgetPivot.Middle;
            mark.transform.localPosition = Vector3.zero;
            Animation animation = TestClips.AddGrow(mark.gameObject, GrowSeconds, MarkSize);
            UIToggleBox toggle = box.AddComponent<UIToggleBox>();
            toggle.startsOn = false;
            toggle.checkMarkAnimation = animation;
            AnimationState state = animation[TestClips.Grow];

            EngineHost.StepFrames(40);
            Assert.AreEqual(0f, state.time, "start shrank the mark of a toggle that starts off");
            Assert.AreEqual(0, MarkWidth(PixelScreen.Capture("check-mark-off.png")));
            float gameTime = Time.time;

            Tap(toggle);
            float tapped = state.time;
            Assert.IsTrue(tapped < 0.02f, "the play starts at the tap: " + tapped);
            PngImage half = CaptureAfter(0.25f, "check-mark-half.png");
            Assert.AreNear(0.25, state.time, 0.02, "a quarter second of real time");
            int halfWidth = MarkWidth(half);
            Assert.IsTrue(System.Math.Abs(halfWidth - MarkSize * state.time / GrowSeconds) <= 2f,
                          "half grown: " + halfWidth + " at " + state.time);

            PngImage full = CaptureAfter(0.35f, "check-mark-full.png");
            Assert.AreEqual(GrowSeconds, state.time);
            Assert.AreNear(MarkSize, MarkWidth(full), 1.0, "fully grown");
            Assert.AreEqual(gameTime, Time.time, "the game's clock stood still");

            Tap(toggle);
            PngImage gone = CaptureAfter(0.6f, "check-mark-gone.png");
            Assert.AreEqual(0f, state.time);
            Assert.AreEqual(0, MarkWidth(gone), "the second tap shrank it away");
            Assert.IsFalse(animation.enabled);
            Time.timeScale = 1f;
        }
    }
}
