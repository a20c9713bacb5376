// Scroll bars: a clamped, announced value and thumb size laid out on two widgets, an opacity that
// switches the widgets off; and their link with a drag-scroll view in both directions.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class ScrollBarTests
    {
        static UIScrollBar Bar(Material material, Vector2 trackSize)
        {
            UIScrollBar bar = new GameObject("bar").AddComponent<UIScrollBar>();
            bar.trackWidget = UIScene.Quad(bar, material, 0, 0f, 0f, trackSize, Color.white);
            bar.thumbWidget = UIScene.Quad(bar, material, 1, 0f, 0f, trackSize, Color.white);
            return bar;
        }

        [Test]
        public void TheValueIsClampedAndAnnouncedOnlyWhenItChanges()
        {
            UIScrollBar bar = new GameObject("bar").AddComponent<UIScrollBar>();
            int announced = 0;
            bar.valueChanged.Add(b => ++announced);
            bar.barValue = 1.7f;
            Assert.AreEqual(1f, bar.barValue);
            Assert.AreEqual(1, announced);
            bar.barValue = 1f;
            Assert.AreEqual(1, announced, "the same value again announces nothing");
            bar.thumbSize = -2f;
            Assert.AreEqual(0f, bar.thumbSize);
            Assert.AreEqual(2, announced);
        }

        [Test]
        public void TheThumbFollowsTheValueAlongTheTrack()
        {
            Material material = UIScene.NewMaterial("A");
            UIScrollBar bar = Bar(material, new Vector2(200f, 20f));
            bar.thumbSize = 0.25f;
            bar.barValue = 0.5f;
            EngineHost.StepFrames(1);
            Transform thumb = bar.thumbWidget.transform;
            Assert.AreEqual(75f, thumb.localPosition.x, "half of the free 150 units");
            Assert.AreEqual(50f, thumb.localScale.x);
            Assert.IsTrue(bar.thumbWidget.pivot == WidgetPivot.MiddleLeft);

            bar.orientation = UIBarOrientation.TopToBottom;
            Assert.IsTrue(bar.trackWidget.transform.localScale == new Vector3(20f, 200f, 1f), "the track is turned");
            bar.barValue = 0f;
            bar.reversed = true;
            EngineHost.StepFrames(1);
            Assert.AreEqual(-150f, thumb.localPosition.y, "reversed, value 0 sits at the bottom");
            Assert.AreEqual(50f, thumb.localScale.y);
        }

        [Test]
        public void PressingTheTrackJumpsThereAndDraggingTheThumbKeepsTheGrabOffset()
        {
            UICamera.eventCamera = UIScene.NewCamera();
            Material material = UIScene.NewMaterial("A");
            UIScrollBar bar = Bar(material, new Vector2(200f, 20f));
            bar.thumbSize = 0.5f;
            EngineHost.StepFrames(1);
            // The track spans 0..200 from the bar's origin; the 100-unit thumb's centre travels 50..150.
            UICamera.lastPointerPosition = new Vector2(Screen.width * 0.5f + 100f, Screen.height * 0.5f);
            bar.OnTrackPressed(bar.trackWidget.gameObject, true);
            Assert.AreNear(0.5f, bar.barValue, 1e-5);
            EngineHost.StepFrames(1);

            int released = 0;
            bar.releaseCallback.Add(() => ++released);
            UICamera.lastPointerPosition = new Vector2(Screen.width * 0.5f + 80f, Screen.height * 0.5f);
            bar.OnThumbPressed(bar.thumbWidget.gameObject, true);
            Assert.AreNear(0.5f, bar.barValue, 1e-5, "pressing the thumb does not move it");
            UICamera.activePointer = new UICamera.MouseOrTouch();
            UICamera.activePointer.totalMove = new Vector2(25f, 0f);
            bar.OnThumbDragged(bar.thumbWidget.gameObject, Vector2.zero);
            Assert.AreNear(0.75f, bar.barValue, 1e-5, "the thumb's centre plus the finger's move");
            bar.OnThumbPressed(bar.thumbWidget.gameObject, false);
            Assert.AreEqual(1, released);

            bar.thumbSize = 1f;
            EngineHost.StepFrames(1);
            bar.SetValueFromLocalPoint(new Vector2(150f, 0f));
            Assert.AreEqual(0f, bar.barValue, "a full thumb leaves nowhere to go");
            bar.reversed = true;
            bar.SetValueFromLocalPoint(new Vector2(150f, 0f));
            Assert.AreEqual(1f, bar.barValue);
        }

        [Test]
        public void OpacityZeroSwitchesBothWidgetsOffAndAHalfBringsThemBack()
        {
            Material material = UIScene.NewMaterial("A");
            UIScrollBar bar = Bar(material, new Vector2(200f, 20f));
            bar.opacity = 0f;
            Assert.IsFalse(bar.trackWidget.gameObject.activeSelf);
            Assert.IsFalse(bar.thumbWidget.gameObject.activeSelf);
            bar.opacity = 0.5f;
            Assert.IsTrue(bar.trackWidget.gameObject.activeSelf);
            Assert.IsTrue(bar.thumbWidget.gameObject.activeSelf);
            Assert.AreEqual(0.5f, bar.opacity);
        }

        /// A 200 x 200 window at the origin over one quad with its top-left corner at (-100, 100).
        static UIScrollDragArea View(Vector2 contentSize, ClipMode mode, out UIScrollBar horizontal, out UIScrollBar vertical)
        {
            horizontal = new GameObject("horizontal").AddComponent<UIScrollBar>();
            vertical = new GameObject("vertical").AddComponent<UIScrollBar>();
            return View(contentSize, mode, horizontal, vertical, UIBarVisibility.WhenScrollable);
        }

        static UIScrollDragArea View(Vector2 contentSize, ClipMode mode, UIScrollBar horizontal, UIScrollBar vertical,
                                     UIBarVisibility visibility)
        {
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("view");
            panel.clipMode = mode;
            panel.clipRect = new Vector4(0f, 0f, 200f, 200f);
            panel.clipFeather = new Vector2(20f, 20f);
            UIScene.Quad(panel, material, 0, -100f, 100f, contentSize, Color.white);
            UIScrollDragArea view = panel.gameObject.AddComponent<UIScrollDragArea>();
            vertical.orientation = UIBarOrientation.TopToBottom;
            view.horizontalBar = horizontal;
            view.verticalBar = vertical;
            view.barVisibility = visibility;
            EngineHost.StepFrames(1);
            return view;
        }

        [Test]
        public void BarsShowTheWindowOverTheContentAndTheFeatherCountsDifferentlyPerAxis()
        {
            UIScrollBar horizontal, vertical;
            View(new Vector2(200f, 600f), ClipMode.Cut, out horizontal, out vertical);
            Assert.AreEqual(1f, horizontal.thumbSize, "content as wide as the window");
            Assert.AreEqual(0f, horizontal.barValue);
            Assert.AreNear(1f / 3f, vertical.thumbSize, 1e-6);
            Assert.AreEqual(0f, vertical.barValue, "the window at the content's top");

            // 400 x 400 content, feather 20: the horizontal bar measures the hidden parts without
            // the feather over the feathered span of 440, the vertical bar with it.
            View(new Vector2(400f, 400f), ClipMode.Feather, out horizontal, out vertical);
            Assert.AreNear(240f / 440f, horizontal.thumbSize, 1e-5);
            Assert.AreEqual(0f, horizontal.barValue);
            Assert.AreNear(200f / 440f, vertical.thumbSize, 1e-5);
            Assert.AreNear(1f / 12f, vertical.barValue, 1e-5);
        }

        [Test]
        public void MovingABarScrollsTheContentAndRefreshingTheBarDoesNotScrollItBack()
        {
            UIScrollBar horizontal, vertical;
            UIScrollDragArea view = View(new Vector2(200f, 600f), ClipMode.Cut, out horizontal, out vertical);
            UIBatchPanel panel = view.GetOwnPanel();
            vertical.barValue = 1f;
            Assert.AreEqual(400f, view.transform.localPosition.y, "the window at the content's bottom");
            Assert.AreEqual(-400f, panel.clipRect.y, "the window stays on screen");

            view.MoveContentBy(new Vector3(0f, -100f, 0f));
            Assert.AreNear(0.75f, vertical.barValue, 1e-5);
            Assert.AreEqual(300f, view.transform.localPosition.y, "the written bar does not move the content");
        }

        [Test]
        public void WhileMovingBarsFadeOutAtRestAndInWithInertia()
        {
            EngineHost.SetRealtime(30.0);
            Material material = UIScene.NewMaterial("bar");
            UIScrollBar bar = Bar(material, new Vector2(20f, 200f));
            UIScrollDragArea view = View(new Vector2(200f, 600f), ClipMode.Cut, null, bar, UIBarVisibility.WhileMoving);
            Assert.AreNear(1f - UIScrollDragArea.BarFadeOutPerSecond / 60f, bar.opacity, 0.01, "shown at start: the content is taller than the window");
            EngineHost.StepFrames(11);
            Assert.AreNear(1f - 12 * UIScrollDragArea.BarFadeOutPerSecond / 60f, bar.opacity, 0.02, "fading out at rest");
            EngineHost.StepFrames(12);
            Assert.AreEqual(0f, bar.opacity);
            Assert.IsFalse(bar.thumbWidget.gameObject.activeSelf);

            view.SetInertia(new Vector3(0f, 5f, 0f));
            EngineHost.StepFrames(3);
            Assert.IsTrue(bar.opacity > 0.2f, "moving shows it again: " + bar.opacity);
            Assert.IsTrue(bar.thumbWidget.gameObject.activeSelf);
        }

        [Test]
        public void AResetRequestMovesOnlyTheWindowToTheAnchor()
        {
            UIScrollBar horizontal, vertical;
            UIScrollDragArea view = View(new Vector2(200f, 600f), ClipMode.Cut, out horizontal, out vertical);
            view.resetAnchor = new Vector2(0f, 1f);
            view.resetPending = true;
            EngineHost.StepFrames(1);
            Assert.IsFalse(view.resetPending);
            Assert.AreEqual(0f, view.transform.localPosition.y, "the content stays");
            Assert.AreEqual(-400f, view.GetOwnPanel().clipRect.y, "the window is at the content's bottom");
            Assert.AreEqual(1f, vertical.barValue);
        }

        [Test]
        public void ScrollingToAFractionOfFlatContentOnlyStopsTheSpring()
        {
            UIScrollBar horizontal, vertical;
            UIScrollDragArea view = View(new Vector2(200f, 0f), ClipMode.Cut, out horizontal, out vertical);
            UIPanelSpring spring = UIPanelSpring.StartSpring(view.gameObject, new Vector3(0f, 50f, 0f), 10f);
            view.ScrollToFraction(1f, 1f, false);
            Assert.IsFalse(spring.enabled);
            Assert.IsTrue(view.transform.localPosition == Vector3.zero);
            Assert.AreEqual(0f, view.GetOwnPanel().clipRect.y);
        }
    }
}
