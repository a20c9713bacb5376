// A text label drawn headless through the built-in dynamic font and read back from the saved
// frame: glyph pixels inside the label's box, none beside it.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class TextRenderTests
    {
        static bool Differs(Color32 a, Color32 b)
        {
            return System.Math.Abs(a.r - b.r) > 8 || System.Math.Abs(a.g - b.g) > 8 || System.Math.Abs(a.b - b.b) > 8;
        }

        /// How many pixels of the screen rectangle differ from the background.
        static int Coverage(PngImage image, int x0, int y0, int x1, int y1, Color32 background)
        {
            int covered = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (Differs(background, image.ScreenPixel(x, y)))
                        ++covered;
            return covered;
        }

        [Test]
        public void ADynamicFontLabelShowsItsGlyphsInsideItsBox()
        {
            GameObject cameraObject = new GameObject("ui camera");
            Camera camera = cameraObject.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = 1f;
            cameraObject.transform.position = new Vector3(0f, 0f, -10f);
            UIScreenRoot root = new GameObject("root").AddComponent<UIScreenRoot>();
            root.heightMode = HeightMode.PixelExact;
            root.heightCeiling = 4096;
            GameObject panelObject = UIUtility.CreateChild(root.gameObject);
            panelObject.AddComponent<UIBatchPanel>();

            UITextFont font = new GameObject("Dynamic").AddComponent<UITextFont>();
            font.dynamicFont = DynamicTextFontTests.BuiltInDynamicFont();
            font.dynamicSize = 32;
            font.material = UIScene.NewMaterial("text");
            GameObject labelObject = UIUtility.CreateChild(panelObject);
            UITextWidget label = labelObject.AddComponent<UITextWidget>();
            label.pivot = WidgetPivot.TopLeft;
            label.font = font;
            label.text = "Hello";
            label.color = Color.white;
            labelObject.transform.localScale = new Vector3(32f, 32f, 1f);
            labelObject.transform.localPosition = new Vector3(0f, 0f, 0f);

            EngineHost.StepFrames(2);
            string path = EngineHost.CaptureFrame("hello.png");
            Assert.IsNotNull(path);
            PngImage image = PngImage.Read(path);
            int cx = Screen.width / 2;
            int cy = Screen.height / 2;
            Color32 background = image.ScreenPixel(cx - 200, cy + 200);
            Vector2 extent = label.unitExtent * 32f;
            int inside = Coverage(image, cx, cy - (int)extent.y, cx + (int)extent.x, cy, background);
            Assert.IsTrue(inside > 50, "glyph pixels inside the box: " + inside + " of " + extent);
            Assert.IsTrue(inside < extent.x * extent.y * 0.6f, "glyphs, not a filled box: " + inside + " of " + extent);
            Assert.AreEqual(0, Coverage(image, cx - 100, cy - 40, cx - 4, cy, background), "left of the box");
            Assert.AreEqual(0, Coverage(image, cx, cy + 4, cx + (int)extent.x, cy + 60, background), "above the box");
        }
    }
}
