// The hover hint panel without a camera (pixel-space UI centred on the screen): the fade, the text
// and the resting place beside the pointer.
using OrvelEngine;
using OrvelSpriteSheets;
using OrvelTesting;

namespace OrvelSpriteSheetsTests
{
    public class UIHintPanelTests
    {
        static UIHintPanel NewPanel()
        {
            GameObject go = new GameObject("hint");
            go.SetActive(false);
            GameObject labelObject = new GameObject("label");
            labelObject.transform.parent = go.transform;
            GameObject backgroundObject = new GameObject("background");
            backgroundObject.transform.parent = go.transform;
            UIHintPanel panel = go.AddComponent<UIHintPanel>();
            panel.label = labelObject.AddComponent<UITextWidget>();
            panel.background = backgroundObject.AddComponent<UIImageWidget>();
            panel.animate = false;
            go.SetActive(true);
            EngineHost.StepFrames(1);
            return panel;
        }

        [Test]
        public void TheFadeIsAppliedSquaredToEveryWidget()
        {
            UIHintPanel panel = NewPanel();
            Assert.AreEqual(0f, panel.label.color.a, "hidden from the start");
            panel.appearSpeed = 0f;
            panel.alpha = 0.5f;
            panel.targetAlpha = 1f;
            EngineHost.StepFrames(1);
            Assert.AreEqual(0.25f, panel.label.color.a);
            Assert.AreEqual(0.25f, panel.background.color.a);
        }

        [Test]
        public void ShowingPlacesThePanelBesideThePointerAndEmptyTextFadesItOut()
        {
            UIHintPanel panel = NewPanel();
            Vector3 before = panel.transform.localPosition;
            UIHintPanel.Show("Paris");
            Assert.AreEqual("Paris", panel.label.text);
            Assert.AreEqual(1f, panel.targetAlpha);
            // A label printing one unit, without border or offset: a background of one unit, kept
            // above the screen's bottom edge.
            Vector3 size = panel.background.transform.localScale;
            Assert.AreEqual(1f, size.x);
            Assert.AreEqual(1f, size.y);
            Vector3 pointer = Input.mousePosition;
            Vector3 expected = new Vector3(pointer.x - Screen.width * 0.5f,
                                           Mathf.Max(pointer.y, size.y) - Screen.height * 0.5f, pointer.z);
            Assert.IsTrue((panel.targetPosition - expected).magnitude < 1e-3f, "rests at " + panel.targetPosition);

            EngineHost.StepFrames(60);
            Assert.AreEqual(1f, panel.alpha, "shown");
            Assert.IsTrue(panel.transform.localPosition == before, "without the animation only the alpha changes");

            UIHintPanel.Show("");
            EngineHost.StepFrames(2);
            Assert.IsTrue(panel.alpha < 1f && panel.alpha > 0f, "fading out: " + panel.alpha);
            EngineHost.StepFrames(60);
            Assert.AreEqual(0f, panel.alpha);
            Assert.AreEqual(0f, panel.label.color.a);
        }

        [Test]
        public void APointerAtTheRightEdgeShowsThePanelWithItsRightSideOnTheEdge()
        {
            UIHintPanel panel = NewPanel();
            panel.label.transform.localScale = new Vector3(100f, 20f, 1f);
            EngineHost.PlayTouchScript("1 0 began 319 284\n");
            EngineHost.StepFrames(1);
            Assert.IsTrue(Input.mousePosition.x + 100f > Screen.width, "the pointer is near the edge: " + Input.mousePosition);
            UIHintPanel.Show("Lisbon");
            Assert.AreEqual(100f, panel.background.transform.localScale.x);
            Assert.AreEqual(Screen.width * 0.5f, panel.targetPosition.x + 100f, "right side on the edge");
        }

        [Test]
        public void WithoutAPanelShowDoesNothing()
        {
            UIHintPanel panel = NewPanel();
            Object.Destroy(panel.gameObject);
            EngineHost.StepFrames(1);
            UIHintPanel.Show("nobody");
        }
    }
}
