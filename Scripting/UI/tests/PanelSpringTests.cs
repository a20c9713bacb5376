// The panel spring glides a clipped panel's content to a target while its window stays put; the
// child snapper springs the child nearest to the window's centre into it.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class PanelSpringTests
    {
        static UIBatchPanel ClippedPanel()
        {
            UIBatchPanel panel = UIScene.NewPanel("panel");
            panel.clipMode = ClipMode.Cut;
            panel.clipRect = new Vector4(0f, 0f, 100f, 100f);
            return panel;
        }

        /// The window's centre in the panel's parent space.
        static Vector2 Window(UIBatchPanel panel)
        {
            Vector3 p = panel.transform.localPosition;
            return new Vector2(p.x + panel.clipRect.x, p.y + panel.clipRect.y);
        }

        [Test]
        public void ASpringStopsWithinHalfAPercentAndLandsExactlyWhileTheWindowStays()
        {
            EngineHost.SetRealtime(5.0);
            UIBatchPanel panel = ClippedPanel();
            Vector3 target = new Vector3(200f, 0f, 0f);
            UIPanelSpring spring = UIPanelSpring.StartSpring(panel.gameObject, target, 10f);
            int finished = 0;
            spring.finishedCallback = () => ++finished;
            float lastDistance = 200f;
            int frames = 0;
            while (spring.enabled && frames < 300)
            {
                lastDistance = Vector3.Distance(panel.transform.localPosition, target);
                EngineHost.StepFrames(1);
                ++frames;
                Assert.AreNear(0f, Window(panel).x, 1e-3, "the window keeps its place at frame " + frames);
            }
            Assert.IsFalse(spring.enabled, "the spring arrives");
            Assert.IsTrue(lastDistance > 1f, "it does not stop before it is within 1 unit: " + lastDistance);
            Assert.IsTrue(panel.transform.localPosition == target, "it lands exactly");
            Assert.AreEqual(1, finished);
            EngineHost.StepFrames(2);
            Assert.AreEqual(1, finished, "an arrived spring stays idle");
        }

        [Test]
        public void ASpringAtItsTargetArrivesAtOnceAndRestartingClearsTheCallback()
        {
            UIBatchPanel panel = ClippedPanel();
            UIPanelSpring first = UIPanelSpring.StartSpring(panel.gameObject, new Vector3(50f, 0f, 0f), 10f);
            int earlier = 0;
            first.finishedCallback = () => ++earlier;
            UIPanelSpring spring = UIPanelSpring.StartSpring(panel.gameObject, Vector3.zero, 10f);
            Assert.IsTrue(first == spring, "one spring per object");
            Assert.IsNull(spring.finishedCallback, "the earlier user's callback is cleared");
            int finished = 0;
            spring.finishedCallback = () => ++finished;
            EngineHost.StepFrames(1);
            Assert.IsFalse(spring.enabled);
            Assert.AreEqual(1, finished);
            Assert.AreEqual(0, earlier);
        }

        /// A scroll view over a list of children at the given x positions, all 30 units up.
        static UIChildSnapper SnapperList(Vector3 axisWeights, float[] xs, out UIScrollDragArea view)
        {
            UIBatchPanel panel = ClippedPanel();
            view = panel.gameObject.AddComponent<UIScrollDragArea>();
            view.axisWeights = axisWeights;
            GameObject list = UIUtility.CreateChild(panel.gameObject);
            list.SetActive(false);
            foreach (float x in xs)
                UIUtility.CreateChild(list).transform.localPosition = new Vector3(x, 30f, 0f);
            UIChildSnapper snapper = list.AddComponent<UIChildSnapper>();
            list.SetActive(true);
            return snapper;
        }

        [Test]
        public void TheSnapperCentresTheEarlierOfTwoNearestAndKeepsAHorizontalListLevel()
        {
            UIScrollDragArea view;
            UIChildSnapper snapper = SnapperList(new Vector3(1f, 0f, 0f), new[] { -50f, 50f, 150f }, out view);
            Assert.IsTrue(snapper.snappedObject == snapper.transform.GetChild(0).gameObject, "enabling snaps");
            int finished = 0;
            snapper.onSnapFinished = () => ++finished;
            snapper.SnapToNearest();
            Assert.AreEqual(1, view.dragEndedCallback.Count, "the snapper hooks the view's release once");
            EngineHost.StepFrames(120);
            Assert.IsTrue(view.transform.localPosition == new Vector3(50f, 0f, 0f), "the child is centred, nothing moves vertically: " + view.transform.localPosition);
            Assert.AreNear(0f, Window(view.GetOwnPanel()).x, 1e-3, "the window stays");
            Assert.AreEqual(1, finished);
        }

        [Test]
        public void AFlickSnapsToTheChildAheadAndAnEmptyListSnapsToNothing()
        {
            UIScrollDragArea view;
            UIChildSnapper snapper = SnapperList(Vector3.one, new[] { 0f, 100f, 200f }, out view);
            Assert.IsTrue(snapper.snappedObject == snapper.transform.GetChild(0).gameObject);
            // Inertia of 20 to the left is judged 70 units ahead (0.1 x strength 35 per unit).
            view.SetInertia(new Vector3(-20f, 0f, 0f));
            snapper.OnScrollReleased();
            Assert.IsTrue(snapper.snappedObject == snapper.transform.GetChild(1).gameObject);
            Assert.IsTrue(view.GetInertia() == Vector3.zero, "the flick's inertia is cancelled");

            snapper.enabled = false;
            view.SetInertia(new Vector3(-40f, 0f, 0f));
            snapper.OnScrollReleased();
            Assert.IsTrue(snapper.snappedObject == snapper.transform.GetChild(1).gameObject, "a disabled snapper ignores releases");

            UIScrollDragArea emptyView;
            UIChildSnapper empty = SnapperList(Vector3.one, new float[0], out emptyView);
            Assert.IsNull(empty.snappedObject);
            Assert.IsNull(emptyView.GetComponent<UIPanelSpring>(), "nothing moves");
        }

        [Test]
        public void ASnapperWithoutAScrollViewWarnsOnceAndDisables()
        {
            using (LogRecorder log = new LogRecorder())
            {
                GameObject list = new GameObject("list");
                UIChildSnapper snapper = list.AddComponent<UIChildSnapper>();
                Assert.IsFalse(snapper.enabled);
                snapper.OnScrollReleased();
                Assert.AreEqual(1, log.warningCount);
                Assert.IsTrue(log.lastWarning.Contains("UIChildSnapper") && log.lastWarning.Contains("UIScrollDragArea"),
                              log.lastWarning);
            }
        }
    }
}
