// The camera panner: the second drag of a press pans opposite the finger, scaled by the screen
// root; confinement over the content; a panner without a bounds root reports and switches off.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class CameraPannerTests
    {
        /// A one-unit-a-pixel camera with a panner over a 1000 x 2000 quad centred on the origin.
        static UICameraPanner Panner(Transform parent, UIDragReleaseMode mode)
        {
            UIBatchPanel content = UIScene.NewPanel("map");
            UIScene.Quad(content, UIScene.NewMaterial("A"), 0, -500f, 1000f, new Vector2(1000f, 2000f), Color.white);
            GameObject go = new GameObject("pan camera");
            go.SetActive(false);
            if (parent != null)
                go.transform.parent = parent;
            Camera camera = go.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = Screen.height * 0.5f;
            go.transform.position = new Vector3(0f, 0f, -10f);
            UICameraPanner panner = go.AddComponent<UICameraPanner>();
            panner.boundsRoot = content.transform;
            panner.releaseMode = mode;
            go.SetActive(true);
            EngineHost.StepFrames(1);
            return panner;
        }

        [Test]
        public void TheSecondDragPansOppositeTheFingerScaledByTheRoot()
        {
            UIScreenRoot root = new GameObject("root").AddComponent<UIScreenRoot>();
            root.heightMode = HeightMode.PixelExact;
            root.heightCeiling = Screen.height / 2;
            UICameraPanner panner = Panner(root.transform, UIDragReleaseMode.InertiaSpringBack);
            Vector3 start = panner.transform.localPosition;
            panner.PressView(true);
            panner.DragView(new Vector2(10f, 0f));
            Assert.IsTrue(panner.transform.localPosition == start, "the first drag is skipped");
            panner.DragView(new Vector2(10f, 4f));
            Vector3 moved = panner.transform.localPosition - start;
            Assert.AreNear(-5f, moved.x, 1e-4, "half a unit a pixel");
            Assert.AreNear(-2f, moved.y, 1e-4);
            Assert.IsTrue(panner.GetInertia().magnitude > 0f);
        }

        [Test]
        public void WithInertiaTheViewIsConfinedDuringTheDragAndTheInertiaStops()
        {
            UICameraPanner panner = Panner(null, UIDragReleaseMode.Inertia);
            panner.PressView(true);
            panner.DragView(new Vector2(1f, 0f));
            panner.DragView(new Vector2(-400f, 0f));
            Assert.AreNear(500f - Screen.width * 0.5f, panner.transform.position.x, 1e-3, "the view's right edge on the content's");
            Assert.IsTrue(panner.GetInertia() == Vector2.zero);
        }

        [Test]
        public void ReleasedPastTheEdgeTheViewSpringsBackInRealTime()
        {
            UICameraPanner panner = Panner(null, UIDragReleaseMode.InertiaSpringBack);
            panner.PressView(true);
            panner.DragView(new Vector2(1f, 0f));
            panner.DragView(new Vector2(-400f, 0f));
            Assert.AreNear(400f, panner.transform.position.x, 1e-3, "not confined while dragging");
            panner.PressView(false);
            SpringPosition spring = panner.GetComponent<SpringPosition>();
            Assert.IsNotNull(spring);
            Assert.AreEqual(UICameraPanner.SpringBackStrength, spring.springStrength);
            Assert.IsTrue(spring.useRealTime && spring.useWorldSpace);
            float edge = 500f - Screen.width * 0.5f;
            Assert.AreNear(edge, spring.targetPosition.x, 1e-3);
            EngineHost.StepFrames(240);
            Assert.AreNear(edge, panner.transform.position.x, 0.01, "back over the content");
        }

        [Test]
        public void ACameraDragRelayPassesTouchesToThePannerWhileItIsOn()
        {
            UICameraPanner panner = Panner(null, UIDragReleaseMode.InertiaSpringBack);
            panner.GetComponent<Camera>().depth = -1f;
            EventScene.MakeCamera("event camera", 0);
            GameObject handle = EventScene.MakeBox("handle", 320, 568, 10, 100, 100);
            UICameraDragRelay relay = handle.AddComponent<UICameraDragRelay>();
            relay.panner = panner;
            relay.enabled = false;
            EngineHost.StepFrames(1);
            // The first drag message (70 pixels) is skipped; the second moves 20 pixels right.
            const string Drag = "1 0 began 160 284\n2 0 moved 175 284\n3 0 moved 195 284\n4 0 moved 205 284\n";
            EngineHost.PlayTouchScript(Drag);
            EngineHost.StepFrames(5);
            Assert.AreEqual(0f, panner.transform.position.x, "a relay that is off passes nothing");
            EngineHost.PlayTouchScript("1 0 ended 205 284\n");
            EngineHost.StepFrames(2);

            relay.enabled = true;
            EngineHost.PlayTouchScript(Drag);
            EngineHost.StepFrames(5);
            Assert.AreNear(-20f, panner.transform.position.x, 1e-3, "the view moves against the finger");
        }

        [Test]
        public void APannerWithoutABoundsRootReportsItsPathOnceAndSwitchesOff()
        {
            using (LogRecorder log = new LogRecorder())
            {
                GameObject parent = new GameObject("screen");
                GameObject go = UIUtility.CreateChild(parent);
                go.name = "pan camera";
                go.AddComponent<Camera>();
                UICameraPanner panner = go.AddComponent<UICameraPanner>();
                Assert.IsFalse(panner.enabled);
                EngineHost.StepFrames(2);
                Assert.AreEqual(1, log.errorCount);
                Assert.IsTrue(log.lastError.Contains(UIUtility.HierarchyPath(go)), log.lastError);
            }
        }
    }
}
