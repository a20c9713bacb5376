// The camera watcher on a camera of the player: the sort mode it sets, its per-frame check on
// the camera's values and its silence without a camera; and the layout groups beside it.
using System;
using System.Collections;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class ShapeCameraWatcherChecks : EngineChecks
    {
        int m_Size;
        int m_Screen;

        void OnSize() { ++m_Size; }
        void OnScreen() { ++m_Screen; }

        [EngineCheck]
        public IEnumerator TheWatcherSortsItsCameraOrthographicallyAndSeesItsSize()
        {
            Camera camera = MakeMainCamera(10f);
            ShapeCameraWatcher watcher = camera.gameObject.AddComponent<ShapeCameraWatcher>();
            yield return null;
            Assert.IsTrue(watcher.sortModeApplied);
            Assert.IsTrue(watcher.watchedCamera == camera);

            watcher.CaptureReference();
            Assert.AreEqual(10f, watcher.referenceOrthographicSize);
            Assert.AreEqual((float)Screen.height, watcher.referenceScreenHeight);
            ShapeCameraWatcher.OrthographicSizeChanged += OnSize;
            ShapeCameraWatcher.ScreenHeightChanged += OnScreen;
            try
            {
                yield return null;
                Assert.AreEqual(0, m_Size, "no change, no event");
                camera.orthographicSize = 20f;
                yield return null;
                Assert.AreEqual(1, m_Size, "doubling the size fires once");
                Assert.AreEqual(20f, watcher.lastOrthographicSize);
                camera.orthographic = false;
                camera.orthographicSize = 80f;
                yield return null;
                Assert.AreEqual(1, m_Size, "a perspective camera never fires the size event");
                Assert.AreEqual(0, m_Screen, "the screen kept its height");
            }
            finally
            {
                ShapeCameraWatcher.OrthographicSizeChanged -= OnSize;
                ShapeCameraWatcher.ScreenHeightChanged -= OnScreen;
            }
        }

        [EngineCheck]
        public IEnumerator WithoutItsCameraTheCheckDoesNothing()
        {
            ShapeCameraWatcher watcher = Make("No camera").AddComponent<ShapeCameraWatcher>();
            yield return null;
            Assert.IsTrue(watcher.watchedCamera == null);
            watcher.CheckForChanges();
            Assert.AreEqual(0f, watcher.lastScreenHeight, "nothing recorded");
        }

        // The layout groups of the shape kit: side by side in the horizontal one, stacked in the
        // vertical ones, with and without a style, each closed before the next opens.
        [EngineCheck]
        public IEnumerator TheLayoutGroupsPlaceTheirDrawingSideBySideOrStacked()
        {
            MakeMainCamera(10f);
            ShapeGuiLayoutProbe probe = Make("Layout").AddComponent<ShapeGuiLayoutProbe>();
            for (int frame = 0; frame < 10 && probe.repaints < 2; ++frame)
                yield return null;
            Assert.IsTrue(probe.repaints >= 2, "the GUI repainted");
            Rect[] r = probe.placed;
            Assert.AreEqual(r[0].y, r[1].y, "horizontal: one row");
            Assert.IsTrue(r[1].x >= r[0].xMax, "horizontal: the second right of the first");
            Assert.AreEqual(r[2].x, r[3].x, "vertical: one column");
            Assert.IsTrue(r[3].y >= r[2].yMax, "vertical: the second below the first");
            Assert.IsTrue(r[2].y >= r[0].yMax, "the vertical group below the closed horizontal one");
            Assert.IsTrue(r[5].y >= r[4].yMax && r[4].y >= r[3].yMax, "the plain vertical group stacks too, after the first");

            probe.style = new GUIStyle();
            probe.style.padding.left = probe.style.padding.right = probe.style.padding.top = probe.style.padding.bottom = 5;
            int seen = probe.repaints;
            for (int frame = 0; frame < 10 && probe.repaints < seen + 2; ++frame)
                yield return null;
            r = probe.placed;
            Assert.AreEqual(r[4].x, r[5].x, "styled vertical: one column");
            Assert.IsTrue(r[5].y >= r[4].yMax, "styled vertical: stacked");
            Assert.IsTrue(r[4].x >= r[2].x + 5f, "the style's padding moves the group's drawing in");
        }
    }
}
