// Dragging a drag-scroll view by touch on the test clock: weighted axes, the window that stays
// while the content moves, rubber-band edges, spring-back after a release outside, inertia and
// the drag-ended callback; and when a view may move at all.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class ScrollDragAreaTests
    {
        /// The view's resting place, 10 units in front of the camera.
        static readonly Vector3 Home = new Vector3(0f, 0f, 10f);

        /// A 200 x 200 window in the screen's middle over a 200 x 600 quad whose top is the
        /// window's top; the view's own collider takes the touches.
        static UIScrollDragArea View(Vector3 axisWeights, out int[] ended)
        {
            EventScene.MakeCamera("camera", 0);
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("view");
            panel.transform.position = Home;
            panel.clipMode = ClipMode.Cut;
            panel.clipRect = new Vector4(0f, 0f, 200f, 200f);
            UIScene.Quad(panel, material, 0, -100f, 100f, new Vector2(200f, 600f), Color.white);
            panel.gameObject.AddComponent<BoxCollider>().size = new Vector3(200f, 200f, 1f);
            UIScrollDragArea view = panel.gameObject.AddComponent<UIScrollDragArea>();
            view.axisWeights = axisWeights;
            int[] count = new int[1];
            view.dragEndedCallback.Add(() => ++count[0]);
            ended = count;
            EngineHost.StepFrames(1);
            return view;
        }

        static float WindowY(UIScrollDragArea view)
        {
            return view.transform.localPosition.y + view.GetOwnPanel().clipRect.y;
        }

        static int StepUntilInertiaIsSpent(UIScrollDragArea view, int[] ended, int endedBefore)
        {
            int frames = 0;
            while (ended[0] == endedBefore && frames < 600)
            {
                EngineHost.StepFrames(1);
                ++frames;
            }
            return frames;
        }

        [Test]
        public void ADiagonalDragOnAVerticalViewMovesOnlyVerticallyAndTheWindowStays()
        {
            int[] ended;
            UIScrollDragArea view = View(new Vector3(0f, 1f, 1f), out ended);
            // The first step beyond the drag distance is absorbed; the last one moves 20 pixels
            // right and 20 up.
            EngineHost.PlayTouchScript("1 0 began 160 284\n2 0 moved 170 274\n3 0 moved 190 254\n4 0 moved 200 244\n");
            EngineHost.StepFrames(5);
            Vector3 p = view.transform.localPosition;
            Assert.AreEqual(0f, p.x, "the locked axis does not move");
            Assert.AreNear(20f, p.y, 1e-3);
            Assert.AreEqual(0f, view.GetOwnPanel().clipRect.x);
            Assert.AreNear(0f, WindowY(view), 1e-3, "the clip rectangle moved the other way");
            Assert.AreEqual(0, ended[0]);

            EngineHost.PlayTouchScript("1 0 ended 200 244\n");
            EngineHost.StepFrames(2);
            Assert.AreEqual(1, ended[0], "the release ends the drag");
            Assert.IsTrue(view.transform.localPosition.y > 20f, "inertia carries the content on");
            StepUntilInertiaIsSpent(view, ended, 1);
            Assert.AreEqual(2, ended[0], "the spent inertia ends it again");
            Assert.IsTrue(view.GetInertia().magnitude < UIScrollDragArea.RestingInertia);
            Assert.AreEqual(0f, view.transform.localPosition.x);
            Assert.AreNear(0f, WindowY(view), 1e-3);
        }

        [Test]
        public void PulledPastTheEdgeTheContentFollowsHalfwayAndSpringsBackInside()
        {
            int[] ended;
            UIScrollDragArea view = View(Vector3.one, out ended);
            // Down 60 pixels (absorbed), then 20 (inside: all of it), then 20 (outside: half).
            EngineHost.PlayTouchScript("1 0 began 160 284\n2 0 moved 160 314\n3 0 moved 160 324\n4 0 moved 160 334\n");
            EngineHost.StepFrames(5);
            Assert.AreNear(-30f, view.transform.localPosition.y, 1e-3);

            EngineHost.PlayTouchScript("1 0 ended 160 334\n");
            EngineHost.StepFrames(1);
            Assert.AreEqual(1, ended[0]);
            UIPanelSpring spring = view.GetComponent<UIPanelSpring>();
            Assert.IsNotNull(spring, "a release outside springs back");
            Assert.AreEqual(UIScrollDragArea.SpringBackStrength, spring.springStrength);
            Assert.AreNear(0f, spring.springTarget.y, 1e-3, "towards the confined position");

            StepUntilInertiaIsSpent(view, ended, 1);
            EngineHost.StepFrames(120);
            Assert.AreEqual(2, ended[0]);
            Assert.IsFalse(spring.enabled);
            Assert.IsTrue(view.transform.localPosition == spring.springTarget, "it lands exactly on its target");
            Bounds content = view.GetContentBounds();
            Vector3 shift = view.GetOwnPanel().ContainmentShift(new Vector2(content.min.x, content.min.y),
                                                                new Vector2(content.max.x, content.max.y));
            Assert.IsTrue(shift.magnitude <= 0.001f, "which is inside the window: " + shift.y);
            Assert.AreNear(0f, WindowY(view), 1e-3);
        }

        [Test]
        public void AViewThatFitsDoesNotMoveAndAZeroClipSizeStandsForTheWholeScreen()
        {
            int[] ended;
            UIScrollDragArea view = View(Vector3.one, out ended);
            UIBatchPanel panel = view.GetOwnPanel();
            view.lockWhenContentFits = true;
            Assert.IsTrue(view.ComputeCanMove(), "600 tall in a 200 window");
            view.axisWeights = new Vector3(1f, 0f, 1f);
            Assert.IsFalse(view.ComputeCanMove(), "a locked axis does not count");

            // 200 x 600 content against a zero height: the full 1136 pixels, not half of them,
            // on either side of the centre; 600 against half the screen would not fit.
            view.axisWeights = Vector3.one;
            panel.clipRect = new Vector4(0f, -800f, 200f, 0f);
            Assert.IsFalse(view.ComputeCanMove());
            panel.clipRect = new Vector4(0f, -1700f, 200f, 0f);
            Assert.IsTrue(view.ComputeCanMove());

            panel.clipRect = new Vector4(0f, -200f, 200f, 600f);
            EngineHost.PlayTouchScript("1 0 began 160 284\n2 0 moved 160 314\n3 0 moved 160 334\n4 0 ended 160 334\n");
            EngineHost.StepFrames(6);
            Assert.AreEqual(0f, view.transform.localPosition.y, "content that fits does not move");
            Assert.AreEqual(0, ended[0], "nor does its release end a drag");
        }

        [Test]
        public void AWheelStepAgainstTheAccumulatedOneCancelsItFirst()
        {
            int[] ended;
            UIScrollDragArea view = View(Vector3.one, out ended);
            view.wheelStep = 0f;
            view.OnUIScroll(1f);
            EngineHost.StepFrames(3);
            Assert.AreEqual(0f, view.transform.localPosition.y, "a zero wheel step ignores the wheel");

            view.wheelStep = 10f;
            view.OnUIScroll(1f);
            view.OnUIScroll(-1f);
            view.OnUIScroll(0f);
            EngineHost.StepFrames(1);
            Assert.AreEqual(0f, view.transform.localPosition.y, "the turn back cancelled it, and 0 counts as forward");
            view.OnUIScroll(-2f);
            EngineHost.StepFrames(1);
            Assert.IsTrue(view.transform.localPosition.y > 0f, "the wheel moves the content up");
        }
    }
}
