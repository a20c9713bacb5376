// Text labels drawn headless and read back from the saved frame: a label of the built-in dynamic
// font shows glyph pixels inside its box and none beside it; an outlined label of the bitmap
// glyph sheet shows its outline colour around white glyphs, a plain one none.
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
            GameObject panelObject = PixelScreen.Create().gameObject;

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

            PngImage image = PixelScreen.Capture("hello.png");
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

        /// Pixels of the screen rectangle near a colour, by channel distance.
        static int CountNear(PngImage image, int x0, int y0, int x1, int y1, Color32 color)
        {
            int count = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                {
                    Color32 p = image.ScreenPixel(x, y);
                    if (System.Math.Abs(p.r - color.r) < 40 && System.Math.Abs(p.g - color.g) < 40 &&
                        System.Math.Abs(p.b - color.b) < 40)
                        ++count;
                }
            return count;
        }

        [Test]
        public void AnOutlinedBitmapLabelShowsItsOutlineColourAroundItsGlyphs()
        {
            UIBatchPanel panel = PixelScreen.Create();
            UITextFont font = TestGlyphSheet.CreateFont();
            Color32 red = new Color32(255, 0, 0, 255);
            Color32 white = new Color32(255, 255, 255, 255);
            // effect -> whether the outline colour shows
            object[,] cases = { { UITextEffect.Outlined, true }, { UITextEffect.Plain, false } };
            UITextWidget[] labels = new UITextWidget[cases.GetLength(0)];
            for (int i = 0; i < labels.Length; ++i)
            {
                GameObject go = UIUtility.CreateChild(panel.gameObject);
                go.name = "label " + cases[i, 0];
                UITextWidget label = go.AddComponent<UITextWidget>();
                label.pivot = WidgetPivot.TopLeft;
                label.font = font;
                label.text = "Hello";
                label.color = Color.white;
                label.effect = (UITextEffect)cases[i, 0];
                label.effectColor = Color.red;
                label.effectOffset = new Vector2(2f, 2f);
                go.transform.localPosition = new Vector3(-150f, 100f - 80f * i, 0f);
                go.transform.localScale = new Vector3(font.fontSize, font.fontSize, 1f);
                labels[i] = label;
            }
            PngImage frame = PixelScreen.Capture("outlined.png");
            for (int i = 0; i < labels.Length; ++i)
            {
                Vector2 extent = labels[i].unitExtent * font.fontSize;
                int x0 = Screen.width / 2 - 150 - 4;
                int y1 = Screen.height / 2 + 100 - 80 * i + 4;
                int x1 = x0 + (int)extent.x + 8;
                int y0 = y1 - (int)extent.y - 8;
                int glyphs = CountNear(frame, x0, y0, x1, y1, white);
                int outline = CountNear(frame, x0, y0, x1, y1, red);
                string what = cases[i, 0] + " label in " + extent + ": " + glyphs + " white, " + outline + " red";
                Assert.IsTrue(glyphs > 60, what);
                if ((bool)cases[i, 1])
                    Assert.IsTrue(outline > glyphs / 2, what);
                else
                    Assert.AreEqual(0, outline, what);
            }
        }
    }
}
