// The frame-rate overlay's measurement: the rate of the counted frames, its text with the clamped
// decimals and its tint by the thresholds; on the engine's clock its first pass before any frame
// and the passes every half second of game time, the time scale untouched.
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class FrameRateOverlayTests
    {
        static FrameRateOverlay Overlay()
        {
            return new GameObject("overlay").AddComponent<FrameRateOverlay>();
        }

        static void Measure(FrameRateOverlay overlay, float timeScale, float deltaTime, int frames)
        {
            for (int i = 0; i < frames; ++i)
                overlay.CountFrame(timeScale, deltaTime);
            overlay.Measure();
        }

        [Test]
        public void TheRatesTintFollowsTheThresholds()
        {
            FrameRateOverlay overlay = Overlay();
            object[][] cases =
            {
                // time scale, frame time, text, tint
                new object[] { 1f, 1f / 30f, "30.0", FrameRateOverlay.GoodColor },
                new object[] { 1f, 1f / 29.9f, "29.9", FrameRateOverlay.PoorColor },
                new object[] { 1f, 1f / 10.5f, "10.5", FrameRateOverlay.PoorColor },
                new object[] { 1f, 0.1f, "10.0", FrameRateOverlay.VeryPoorColor },
                new object[] { 1f, 0.5f, "2.0", FrameRateOverlay.VeryPoorColor },
                // A paused game: no game time passes in its frames.
                new object[] { 0f, 0f, "0.0", FrameRateOverlay.VeryPoorColor },
                // Half speed: the game's frames are half as long, the rate is the same.
                new object[] { 0.5f, 0.5f / 60f, "60.0", FrameRateOverlay.GoodColor },
            };
            foreach (object[] c in cases)
            {
                Measure(overlay, (float)c[0], (float)c[1], 12);
                Assert.AreEqual((string)c[2], overlay.rateText, "frame time " + c[1]);
                Assert.AreEqual((Color)c[3], overlay.rateColor, "tint at " + c[2]);
                Assert.AreEqual(0, overlay.framesCounted);
                Assert.AreEqual(0f, overlay.timeScaleSum);
            }
        }

        [Test]
        public void DecimalsAreClampedToZeroAndTen()
        {
            FrameRateOverlay overlay = Overlay();
            int[][] cases = { new[] { -3, 0 }, new[] { 0, 0 }, new[] { 2, 2 }, new[] { 10, 10 }, new[] { 15, 10 } };
            foreach (int[] c in cases)
            {
                overlay.decimals = c[0];
                Measure(overlay, 1f, 0.25f, 3);
                Assert.AreEqual(c[1] == 0 ? "4" : "4." + new string('0', c[1]), overlay.rateText, "decimals " + c[0]);
            }
        }

        [Test]
        public void OnTheClockTheFirstPassShowsThePlaceholderAndTheNextTheRate()
        {
            FrameRateOverlay overlay = Overlay();
            EngineHost.StepFrames(1);
            Assert.AreEqual(FrameRateOverlay.PlaceholderText, overlay.rateText, "before any frame was counted");
            Assert.AreEqual(Color.white, overlay.rateColor);
            // Frames of 1/60 s: the next pass, half a second later, counts only them.
            EngineHost.StepFrames(40);
            Assert.AreEqual("60.0", overlay.rateText);
            Assert.AreEqual(FrameRateOverlay.GoodColor, overlay.rateColor);
            Assert.AreEqual(1f, Time.timeScale, "the overlay never changes the time scale");
        }
    }
}
