// The screen root scales its hierarchy to virtual pixels and reaches every interface; the pixel
// camera keeps one unit one screen pixel.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class ScreenRootTests
    {
        [Test]
        public void AFixedHeightRootScalesItsHierarchyToVirtualPixels()
        {
            UIScreenRoot root = new GameObject("root").AddComponent<UIScreenRoot>();
            EngineHost.StepFrames(1);
            float s = 2f / 720f;
            Assert.IsTrue(new Vector3(s, s, s).Equals(root.transform.localScale), root.transform.localScale.ToString());
            Assert.AreEqual(720f / Screen.height, root.unitsPerPixel);
            Assert.AreEqual(root.unitsPerPixel, UIScreenRoot.UnitsPerPixelFor(UIUtility.CreateChild(root.gameObject)));
            Assert.AreEqual(1f, UIScreenRoot.UnitsPerPixelFor(new GameObject("elsewhere")));
            Assert.IsTrue(UIScreenRoot.allRoots.Contains(root));
            Object.DestroyImmediate(root.gameObject);
            Assert.AreEqual(0, UIScreenRoot.allRoots.Count);
        }

        [Test]
        public void ALegacyRootComesUpPixelExact()
        {
            GameObject go = new GameObject("legacy");
            go.SetActive(false);
            UIScreenRoot root = go.AddComponent<UIScreenRoot>();
            root.legacyAutomatic = true;
            go.SetActive(true);
            Assert.AreEqual(HeightMode.PixelExact, root.heightMode);
            Assert.IsFalse(root.legacyAutomatic);
        }

        [Test]
        public void BroadcastsReachEveryRootAndANullArgumentSendsNothing()
        {
            UIScreenRoot first = new GameObject("first").AddComponent<UIScreenRoot>();
            MessageProbe below = UIUtility.CreateChild(first.gameObject).AddComponent<MessageProbe>();
            UIScreenRoot second = new GameObject("second").AddComponent<UIScreenRoot>();
            MessageProbe other = second.gameObject.AddComponent<MessageProbe>();
            UIScreenRoot.BroadcastToRoots("OnPing");
            UIScreenRoot.BroadcastToRoots("OnPingWith", "language");
            Assert.AreEqual(2, below.pings);
            Assert.AreEqual("language", other.lastArgument);
            using (LogRecorder log = new LogRecorder())
            {
                UIScreenRoot.BroadcastToRoots("OnPingWith", null);
                Assert.AreEqual(1, log.errors.Count);
            }
            Assert.AreEqual(2, below.pings);
        }

        [Test]
        public void ThePixelCameraShowsOneUnitPerScreenPixel()
        {
            GameObject go = new GameObject("camera");
            Camera camera = go.AddComponent<Camera>();
            go.AddComponent<UIPixelCamera>();
            EngineHost.StepFrames(1);
            Assert.IsTrue(camera.orthographic);
            Assert.AreEqual(Screen.height * 0.5f, camera.orthographicSize);
            camera.rect = new Rect(0f, 0f, 1f, 0.5f);
            EngineHost.StepFrames(1);
            Assert.AreEqual(Screen.height * 0.25f, camera.orthographicSize);
        }

        [Test]
        public void ARootDisablesAPixelCameraBelowIt()
        {
            GameObject root = new GameObject("root");
            root.SetActive(false);
            root.AddComponent<UIScreenRoot>();
            GameObject go = UIUtility.CreateChild(root);
            Camera camera = go.AddComponent<Camera>();
            UIPixelCamera pixelCamera = go.AddComponent<UIPixelCamera>();
            root.SetActive(true);
            EngineHost.StepFrames(1);
            Assert.IsFalse(pixelCamera.enabled);
            Assert.AreEqual(1f, camera.orthographicSize);
        }
    }
}
