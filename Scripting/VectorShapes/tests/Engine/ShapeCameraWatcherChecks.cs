// The camera watcher on a camera of the player: the sort mode it sets, its per-frame check on
// the camera's values and its silence without a camera.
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
    }
}
