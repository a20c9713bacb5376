// End to end: a flick on a long clipped list, through the event camera and the drag relays of its
// items, scrolls it; the frame shows later items inside the window and nothing outside it.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class ScrollListRenderTests
    {
        const int ItemCount = 200;
        const float ItemPitch = 30f;
        const float ItemHeight = 20f;
        const float WindowWidth = 200f;
        const float WindowHeight = 300f;
        /// Items 0 to 9 show before scrolling.
        const int FirstHiddenItem = 10;

        /// A pixel-exact screen with an event camera over a clipped list whose item i is coloured
        /// (1, i / 255, 0) and relays its drags to the list.
        static UIScrollDragArea List()
        {
            UIBatchPanel panel = PixelScreen.Create(true);
            GameObject panelObject = panel.gameObject;
            panelObject.name = "list";
            panel.clipMode = ClipMode.Cut;
            panel.clipRect = new Vector4(0f, 0f, WindowWidth, WindowHeight);
            UIScrollDragArea view = panelObject.AddComponent<UIScrollDragArea>();
            view.axisWeights = new Vector3(0f, 1f, 1f);
            Material material = UIScene.NewMaterial("items");
            for (int i = 0; i < ItemCount; ++i)
            {
                SolidQuadWidget item = UIScene.Quad(panel, material, i, -90f, WindowHeight * 0.5f - ItemPitch * i,
                                                    new Vector2(180f, ItemHeight), new Color(1f, i / 255f, 0f, 1f));
                UIUtility.FitBoxCollider(item.gameObject);
                item.gameObject.AddComponent<UIScrollViewDragRelay>();
            }
            EngineHost.StepFrames(1);
            return view;
        }

        /// The item index shown at a screen point inside the window, or -1 for background.
        static int ItemAt(PngImage image, float y)
        {
            Color32 c = PixelScreen.At(image, 0f, y);
            return c.r > 200 && c.b < 30 ? c.g : -1;
        }

        [Test]
        public void AFlickScrollsTheListAndTheFrameShowsOnlyWhatIsInsideTheWindow()
        {
            UIScrollDragArea view = List();
            // The touch lands on item 5, 12 pixels below the screen's middle; the first 60 pixels
            // up are absorbed, then two steps of 80.
            const string Flick = "1 0 began 160 290\n2 0 moved 160 260\n3 0 moved 160 220\n4 0 moved 160 180\n5 0 ended 160 180\n";
            UIScrollViewDragRelay touched = view.transform.GetChild(5).GetComponent<UIScrollViewDragRelay>();
            touched.enabled = false;
            EngineHost.PlayTouchScript(Flick);
            EngineHost.StepFrames(30);
            Assert.AreEqual(0f, view.transform.localPosition.y, "an item whose relay is off does not drag the list");

            touched.enabled = true;
            EngineHost.PlayTouchScript(Flick);
            EngineHost.StepFrames(5);
            float dragged = view.transform.localPosition.y;
            Assert.IsTrue(dragged >= 150f, "the finger's two steps of 80: " + dragged);
            EngineHost.StepFrames(120);
            float rested = view.transform.localPosition.y;
            Assert.IsTrue(rested > dragged + 100f, "inertia carries the list on: " + rested);
            Assert.AreEqual(0f, view.transform.localPosition.x);

            PngImage image = PixelScreen.Capture("scroll-list.png");
            int shown = 0;
            for (float y = -WindowHeight * 0.5f + 2f; y < WindowHeight * 0.5f - 2f; y += 5f)
            {
                int item = ItemAt(image, y);
                if (item < 0)
                    continue;
                ++shown;
                Assert.IsTrue(item >= FirstHiddenItem, "items further down the list show: " + item);
            }
            Assert.IsTrue(shown > 20, "the window shows items: " + shown);
            for (float y = WindowHeight * 0.5f + 2f; y < 560f; y += 5f)
            {
                Assert.AreEqual(-1, ItemAt(image, y), "nothing above the window at " + y);
                Assert.AreEqual(-1, ItemAt(image, -y), "nothing below the window at " + -y);
            }
        }
    }
}
