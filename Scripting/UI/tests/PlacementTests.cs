// The fit-to-container and screen-anchor components on a panel, a widget and a camera, and their
// waits while the object's animation plays.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class PlacementTests
    {
        /// An object in a panel that does not clip, fitted to the screen on both axes, with a slide
        /// of the given length in its animation.
        static Animation NewSlidingFitToTheScreen(float slideSeconds)
        {
            UIBatchPanel panel = UIScene.NewPanel("panel");
            GameObject go = UIUtility.CreateChild(panel.gameObject);
            Animation animation = TestClips.AddSlide(go, slideSeconds);
            UIFitToContainer fit = go.AddComponent<UIFitToContainer>();
            fit.fitPanel = panel;
            fit.fitMode = UIFitMode.FitBoth;
            return animation;
        }

        [Test]
        public void AnObjectFitsAPanelThatDoesNotClipAsTheScreen()
        {
            UIBatchPanel panel = UIScene.NewPanel("panel");
            GameObject go = UIUtility.CreateChild(panel.gameObject);
            go.transform.localScale = new Vector3(1f, 1f, 7f);
            UIFitToContainer fit = go.AddComponent<UIFitToContainer>();
            fit.fitPanel = panel;
            fit.fitMode = UIFitMode.FitBoth;
            EngineHost.StepFrames(1);
            Assert.IsTrue(go.transform.localScale.Equals(new Vector3(Screen.width, Screen.height, 7f)),
                          go.transform.localScale.ToString());
        }

        [Test]
        public void FitOffLeavesTheScaleAndFitOnceRemovesTheComponent()
        {
            UIBatchPanel panel = UIScene.NewPanel("panel");
            GameObject go = UIUtility.CreateChild(panel.gameObject);
            UIFitToContainer fit = go.AddComponent<UIFitToContainer>();
            fit.fitPanel = panel;
            EngineHost.StepFrames(2);
            Assert.IsTrue(go.transform.localScale.Equals(Vector3.one));
            fit.fitMode = UIFitMode.FitCover;
            fit.designSize = new Vector2(4f, 3f);
            fit.fitOnce = true;
            EngineHost.StepFrames(2);
            Assert.IsTrue(fit == null, "the component removed itself");
            float w = Screen.width, h = Screen.height;
            Vector3 expected = w / h <= 4f / 3f ? new Vector3(4f * h / 3f, h, 1f) : new Vector3(w, 3f * w / 4f, 1f);
            Assert.AreNear(expected.x, go.transform.localScale.x, 1e-2);
            Assert.AreNear(expected.y, go.transform.localScale.y, 1e-2);
        }

        [Test]
        public void AnAnchoredObjectSitsAtItsPanelsScreenCorner()
        {
            UIBatchPanel panel = UIScene.NewPanel("panel");
            panel.transform.position = new Vector3(1000f, 0f, 0f);
            GameObject go = UIUtility.CreateChild(panel.gameObject);
            go.transform.position = new Vector3(0f, 0f, 5f);
            UIScreenAnchor anchor = go.AddComponent<UIScreenAnchor>();
            anchor.anchorPanel = panel;
            anchor.anchorSide = UIAnchorSide.UpperRight;
            anchor.pixelShift = new Vector2(-2f, 0f);
            EngineHost.StepFrames(1);
            Vector3 expected = new Vector3(1000f + Mathf.Round(Screen.width * 0.5f) - 2f,
                                           Mathf.Round(Screen.height * 0.5f), 5f);
            Assert.IsTrue(go.transform.position.Equals(expected), go.transform.position + " not " + expected);
        }

        [Test]
        public void ACameraContainerIsItsPixelRectangle()
        {
            Camera camera = UIScene.NewCamera();
            GameObject fitted = new GameObject("fitted");
            UIFitToContainer fit = fitted.AddComponent<UIFitToContainer>();
            fit.fitCamera = camera;
            fit.fitMode = UIFitMode.FitBoth;
            GameObject anchored = new GameObject("anchored");
            UIScreenAnchor anchor = anchored.AddComponent<UIScreenAnchor>();
            anchor.anchorCamera = camera;
            anchor.anchorSide = UIAnchorSide.UpperRight;
            anchor.pixelShift = new Vector2(-10f, -20f);
            EngineHost.StepFrames(1);
            Assert.IsTrue(fitted.transform.localScale.Equals(new Vector3(Screen.width, Screen.height, 1f)),
                          fitted.transform.localScale.ToString());
            // One world unit a screen pixel around the origin: the corner less the pixel shift.
            Vector3 placed = anchored.transform.position;
            Assert.AreNear(Screen.width * 0.5f - 10f, placed.x, 1e-2);
            Assert.AreNear(Screen.height * 0.5f - 20f, placed.y, 1e-2);
            Assert.AreNear(0f, placed.z, 1e-3);
        }

        [Test]
        public void WithoutAContainerAnAnchorNeverRemovesItself()
        {
            GameObject go = new GameObject("alone");
            go.layer = 31;
            UIScreenAnchor anchor = go.AddComponent<UIScreenAnchor>();
            anchor.anchorOnce = true;
            EngineHost.StepFrames(2);
            Assert.IsTrue(anchor != null);
            Assert.IsTrue(go.transform.position.Equals(Vector3.zero));
        }

        [Test]
        public void AnObjectAnchoredToAWidgetTakesTheWidgetsSide()
        {
            UIBatchPanel panel = UIScene.NewPanel("panel");
            GameObject holder = UIUtility.CreateChild(panel.gameObject);
            holder.transform.localPosition = new Vector3(10f, 0f, 0f);
            Material material = UIScene.NewMaterial("quads");
            SolidQuadWidget quad = UIScene.Quad(holder.transform, material, 0, 0f, 0f,
                                                new Vector2(100f, 50f), Color.white);
            GameObject go = UIUtility.CreateChild(panel.gameObject);
            UIScreenAnchor anchor = go.AddComponent<UIScreenAnchor>();
            anchor.anchorWidget = quad;
            anchor.anchorSide = UIAnchorSide.LowerRight;
            EngineHost.StepFrames(1);
            Assert.IsTrue(go.transform.position.Equals(new Vector3(110f, -50f, 0f)), go.transform.position.ToString());
        }

        [Test]
        public void FittingWaitsWhileTheAnimationPlaysAlsoWhenThePlayerStepsIt()
        {
            Animation animation = NewSlidingFitToTheScreen(1f);
            GameObject go = animation.gameObject;
            Vector3 screen = new Vector3(Screen.width, Screen.height, 1f);
            animation.Play(TestClips.Slide);
            EngineHost.StepFrames(3);
            Assert.IsTrue(go.transform.localScale.Equals(Vector3.one), "waits while the engine plays it");
            animation.Stop();
            EngineHost.StepFrames(1);
            Assert.IsTrue(go.transform.localScale.Equals(screen), go.transform.localScale.ToString());

            go.transform.localScale = Vector3.one;
            ActiveAnimation.PlayOn(animation, TestClips.Slide, PlayDirection.Forward);
            EngineHost.StepFrames(3);
            Assert.IsFalse(animation.enabled);
            Assert.IsTrue(go.transform.localScale.Equals(Vector3.one), "waits while the player steps it");
        }

        [Test]
        public void FittingResumesOnceThePlayersPlayHasFinishedAndWaitsAgainForTheNextPlay()
        {
            Animation animation = NewSlidingFitToTheScreen(0.25f);
            GameObject go = animation.gameObject;
            Vector3 screen = new Vector3(Screen.width, Screen.height, 1f);
            ActiveAnimation player = ActiveAnimation.PlayOn(animation, TestClips.Slide, PlayDirection.Forward);
            EngineHost.StepFrames(3);
            Assert.IsTrue(go.transform.localScale.Equals(Vector3.one), "waits while the player steps it");
            EngineHost.StepFrames(20);
            Assert.IsFalse(player.enabled, "the play of a quarter second has finished");
            Assert.IsTrue(animation.isPlaying && !animation.enabled, "its states stay enabled in the disabled animation");
            EngineHost.StepFrames(1);
            Assert.IsTrue(go.transform.localScale.Equals(screen), go.transform.localScale.ToString());

            go.transform.localScale = Vector3.one;
            ActiveAnimation.PlayOn(animation, TestClips.Slide, PlayDirection.Backward);
            EngineHost.StepFrames(3);
            Assert.IsTrue(go.transform.localScale.Equals(Vector3.one), "the next play holds it again");
        }

        [Test]
        public void TheAnchorWaitsOnlyWhileItsAnimationIsEnabledAndPlaying()
        {
            UIBatchPanel panel = UIScene.NewPanel("panel");
            GameObject go = UIUtility.CreateChild(panel.gameObject);
            Animation animation = TestClips.AddGrow(go, 1f, 1f);
            UIScreenAnchor anchor = go.AddComponent<UIScreenAnchor>();
            anchor.anchorPanel = panel;
            anchor.anchorSide = UIAnchorSide.UpperRight;
            Vector3 corner = new Vector3(Mathf.Round(Screen.width * 0.5f), Mathf.Round(Screen.height * 0.5f), 0f);
            animation.Play(TestClips.Grow);
            EngineHost.StepFrames(3);
            Assert.IsTrue(go.transform.position.Equals(Vector3.zero), "held while the engine plays it");

            ActiveAnimation.PlayOn(animation, TestClips.Grow, PlayDirection.Forward);
            EngineHost.StepFrames(1);
            Assert.IsTrue(animation.isPlaying);
            Assert.IsTrue(go.transform.position.Equals(corner), "the player's disabled animation does not hold it: " +
                                                                    go.transform.position);
        }
    }
}
