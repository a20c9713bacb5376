// The drag mover on touches: the first drag message of a press only anchors, weighted axes lock,
// the wheel turns back before it adds, and without a panel the inertia dies in place.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class DragMoverTests
    {
        static UIDragMover Mover(Vector3 axisWeights)
        {
            EventScene.MakeCamera("camera", 0);
            GameObject go = EventScene.MakeBox("card", 320, 568, 10, 100, 100);
            UIDragMover mover = go.AddComponent<UIDragMover>();
            mover.dragTarget = go.transform;
            mover.axisWeights = axisWeights;
            EngineHost.StepFrames(1);
            return mover;
        }

        [Test]
        public void TheFirstDragMessageOnlyAnchorsAndALockedAxisStays()
        {
            UIDragMover mover = Mover(new Vector3(1f, 0f, 1f));
            Vector3 start = mover.transform.position;
            // 30 pixels right and 30 up: beyond the drag distance, the first drag message.
            EngineHost.PlayTouchScript("1 0 began 160 284\n2 0 moved 175 269\n");
            EngineHost.StepFrames(3);
            Assert.IsTrue(mover.transform.position == start, "the first drag message never moves it");

            EngineHost.PlayTouchScript("1 0 moved 185 259\n2 0 ended 185 259\n");
            EngineHost.StepFrames(3);
            Vector3 moved = mover.transform.position - start;
            Assert.AreNear(20f, moved.x, 1e-3);
            Assert.AreEqual(0f, moved.y, "only horizontally");
            Assert.IsTrue(mover.GetInertia().magnitude > 0f, "the drag fed the inertia");
            Assert.IsFalse(mover.keepInsideClip, "no panel above: never confined");

            EngineHost.StepFrames(60);
            Assert.IsTrue(mover.transform.position - start == moved, "without a panel the inertia only decays in place");
        }

        [Test]
        public void ACardDraggedOutOfItsPanelsWindowSpringsBackInside()
        {
            EventScene.MakeCamera("camera", 0);
            UIBatchPanel panel = UIScene.NewPanel("panel");
            panel.transform.position = new Vector3(0f, 0f, 10f);
            panel.clipMode = ClipMode.Cut;
            panel.clipRect = new Vector4(0f, 0f, 200f, 200f);
            SolidQuadWidget card = UIScene.Quad(panel, UIScene.NewMaterial("A"), 0, -50f, 50f, new Vector2(100f, 100f), Color.white);
            UIUtility.FitBoxCollider(card.gameObject);
            UIDragMover mover = card.gameObject.AddComponent<UIDragMover>();
            mover.dragTarget = card.transform;
            mover.keepInsideClip = true;
            EngineHost.StepFrames(1);
            // The first drag message anchors; the next one moves 100 pixels right, 50 past the edge.
            EngineHost.PlayTouchScript("1 0 began 160 284\n2 0 moved 175 284\n3 0 moved 195 284\n4 0 moved 245 284\n");
            EngineHost.StepFrames(5);
            Assert.AreNear(50f, card.transform.localPosition.x, 1e-3, "not confined while dragging");
            EngineHost.PlayTouchScript("1 0 ended 245 284\n");
            EngineHost.StepFrames(1);
            SpringPosition spring = card.GetComponent<SpringPosition>();
            Assert.IsNotNull(spring, "the release starts a spring");
            Assert.AreEqual(UIBatchPanel.ConstrainSpringStrength, spring.springStrength);
            Assert.IsTrue(spring.useRealTime && !spring.useWorldSpace);
            EngineHost.StepFrames(240);
            Assert.AreNear(0f, card.transform.localPosition.x, 0.01, "back inside the window");
            Assert.IsFalse(spring.enabled);
        }

        [Test]
        public void ReleaseModePlainFeedsNoInertia()
        {
            UIDragMover mover = Mover(Vector3.one);
            mover.releaseMode = UIDragReleaseMode.Plain;
            float startX = mover.transform.position.x;
            EngineHost.PlayTouchScript("1 0 began 160 284\n2 0 moved 185 284\n3 0 moved 195 284\n4 0 ended 195 284\n");
            EngineHost.StepFrames(5);
            Assert.AreNear(20f, mover.transform.position.x - startX, 1e-3);
            Assert.IsTrue(mover.GetInertia() == Vector3.zero);
        }
    }
}
