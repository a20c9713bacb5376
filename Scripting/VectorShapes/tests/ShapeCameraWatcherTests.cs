// The camera watcher's per-frame comparison against the values of the last event, and its
// threshold rules.
using System;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class ShapeCameraWatcherTests
    {
        // Degrees per frame: two frames stay below the 20 degrees of the default threshold, the
        // third passes it. (At exactly 20 degrees the rounding of the angle decides.)
        const float kTurnPerFrame = 9.5f;

        int m_Screen;
        int m_Size;
        int m_Rotation;

        void OnScreen() { ++m_Screen; }
        void OnSize() { ++m_Size; }
        void OnRotation() { ++m_Rotation; }

        // Runs the action with this test's counters subscribed to the three class-wide events.
        void Counting(Action action)
        {
            ShapeCameraWatcher.ScreenHeightChanged += OnScreen;
            ShapeCameraWatcher.OrthographicSizeChanged += OnSize;
            ShapeCameraWatcher.CameraRotationChanged += OnRotation;
            try
            {
                action();
            }
            finally
            {
                ShapeCameraWatcher.ScreenHeightChanged -= OnScreen;
                ShapeCameraWatcher.OrthographicSizeChanged -= OnSize;
                ShapeCameraWatcher.CameraRotationChanged -= OnRotation;
            }
        }

        static Quaternion AboutZ(float degrees)
        {
            double half = degrees * Math.PI / 360.0;
            return new Quaternion(0f, 0f, (float)Math.Sin(half), (float)Math.Cos(half));
        }

        static ShapeCameraWatcher Settled(float height, float size)
        {
            var watcher = new ShapeCameraWatcher();
            watcher.lastScreenHeight = height;
            watcher.lastOrthographicSize = size;
            return watcher;
        }

        [Test]
        public void ScreenHeightFiresOnlyBeyondTheRelativeThreshold()
        {
            Counting(() =>
            {
                ShapeCameraWatcher watcher = Settled(1024f, 10f);
                watcher.CheckValues(900f, true, 10f, Quaternion.identity);
                Assert.AreEqual(0, m_Screen, "1024 to 900 is a change of 0.138");
                watcher.CheckValues(768f, true, 10f, Quaternion.identity);
                Assert.AreEqual(1, m_Screen, "1024 to 768 is a change of 0.333 of the new height");
                Assert.AreEqual(768f, watcher.lastScreenHeight);
                watcher.CheckValues(768f, true, 10f, Quaternion.identity);
                Assert.AreEqual(1, m_Screen, "no change, no event");
                Assert.AreEqual(0, m_Size);
                Assert.AreEqual(0, m_Rotation);
            });
        }

        [Test]
        public void APerspectiveCameraNeverFiresTheSizeEvent()
        {
            Counting(() =>
            {
                ShapeCameraWatcher watcher = Settled(1024f, 10f);
                float[] sizes = { 100f, 0f, 1f, 1000f };
                foreach (float size in sizes)
                    watcher.CheckValues(1024f, false, size, Quaternion.identity);
                Assert.AreEqual(0, m_Size);
                watcher.CheckValues(1024f, true, 20f, Quaternion.identity);
                Assert.AreEqual(1, m_Size, "the same change on an orthographic camera fires");
            });
        }

        [Test]
        public void SlowTurnsAccumulateAgainstTheLastFiredRotation()
        {
            Counting(() =>
            {
                ShapeCameraWatcher watcher = Settled(1024f, 10f);
                int[] fired = new int[6];
                for (int frame = 1; frame <= 6; ++frame)
                {
                    watcher.CheckValues(1024f, true, 10f, AboutZ(kTurnPerFrame * frame));
                    fired[frame - 1] = m_Rotation;
                }
                Assert.AreEqual("0,0,1,1,1,2", string.Join(",", Array.ConvertAll(fired, n => n.ToString())),
                               "fires on frames 3 and 6, each time 28.5 degrees past the last firing");
            });
        }

        [Test]
        public void ZeroValuesFireOnlyAgainstANonzeroLastValue()
        {
            Counting(() =>
            {
                ShapeCameraWatcher fresh = Settled(0f, 0f);
                fresh.CheckValues(0f, true, 0f, Quaternion.identity);
                Assert.AreEqual(0, m_Screen, "0 against 0 gives no number and does not fire");
                Assert.AreEqual(0, m_Size);
                fresh.CheckValues(1024f, true, 10f, Quaternion.identity);
                Assert.AreEqual(1, m_Screen, "the first real values after start-up fire");
                Assert.AreEqual(1, m_Size);
                fresh.CheckValues(0f, true, 10f, Quaternion.identity);
                Assert.AreEqual(2, m_Screen, "0 against a nonzero value is an infinite change");
            });
        }

        [Test]
        public void TwoWatchersRaiseTheSameClassWideEvents()
        {
            Counting(() =>
            {
                Settled(1024f, 10f).CheckValues(768f, true, 10f, Quaternion.identity);
                Settled(2048f, 10f).CheckValues(1024f, true, 10f, Quaternion.identity);
                Assert.AreEqual(2, m_Screen);
            });
            Settled(1024f, 10f).CheckValues(768f, true, 10f, Quaternion.identity);
            Assert.AreEqual(2, m_Screen, "a removed callback no longer runs");
        }

        [Test]
        public void ThresholdsOfZeroOrBelowBecomeOneHundredth()
        {
            var watcher = new ShapeCameraWatcher();
            Assert.AreEqual(0.2f, watcher.ChangeThreshold, "default");
            float[] bad = { 0f, -1f };
            foreach (float value in bad)
            {
                watcher.ChangeThreshold = value;
                Assert.AreEqual(0.01f, watcher.changeThreshold, "set " + value);
            }
            watcher.changeThreshold = -3f;
            Assert.AreEqual(0.01f, watcher.ChangeThreshold, "a bad stored value is replaced when read");
            Assert.AreEqual(0.01f, watcher.changeThreshold);
        }
    }
}
