// Image widgets drawn headless from the tests' atlas sheet and read back from the saved frame:
// a nine-sliced panel keeps its corners at pixel size, a horizontal bar ends at its share.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class ImageRenderTests
    {
        static UIImageWidget Image<T>(UIBatchPanel panel, UIImageAtlas atlas, string entry, float x, float y,
                                      Vector2 size) where T : UIImageWidget
        {
            GameObject go = UIUtility.CreateChild(panel.gameObject);
            go.name = entry;
            UIImageWidget image = go.AddComponent<T>();
            image.imageAtlas = atlas;
            image.imageName = entry;
            image.pivot = WidgetPivot.TopLeft;
            go.transform.localPosition = new Vector3(x, y, 0f);
            go.transform.localScale = new Vector3(size.x, size.y, 1f);
            return image;
        }

        [Test]
        public void TheSheetLoadsIntoATextureAndDataOfNoImageDoesNot()
        {
            UIImageAtlas atlas = TestAtlas.Create(true);
            Texture sheet = atlas.atlasTexture;
            Assert.AreEqual(TestAtlas.SheetWidth, sheet.width);
            Assert.AreEqual(TestAtlas.SheetHeight, sheet.height);
            Texture2D junk = new Texture2D(4, 4);
            using (LogRecorder log = new LogRecorder())
            {
                Assert.IsFalse(junk.LoadImage(new byte[] { 1, 2, 3 }));
                Assert.AreEqual(1, log.errorCount);
            }
            Assert.IsFalse(junk.LoadImage(null));
        }

        [Test]
        public void ANineSlicedPanelKeepsItsCornersAndABarEndsAtItsShare()
        {
            UIBatchPanel panel = PixelScreen.Create();
            UIImageAtlas atlas = TestAtlas.Create(true);
            Image<UINineSliceImageWidget>(panel, atlas, "Panel", -150f, 100f, new Vector2(200f, 120f));
            UIImageWidget bar = Image<UIPartialImageWidget>(panel, atlas, "Bar", -150f, -60f, new Vector2(200f, 20f));
            bar.partialMode = UIPartialMode.HorizontalBar;
            bar.partialAmount = 0.25f;
            PngImage frame = PixelScreen.Capture("images.png");
            Color32 background = PixelScreen.At(frame, 200f, -150f);

            // Corners of 8 pixels, each its own colour, up to their last texel; the grey edge (filtered
            // towards the corner over its first few pixels) follows. A stretched corner would be
            // 50 pixels wide.
            var texels = new[]
            {
                new { x = -146f, y = 96f, color = new Color32(255, 0, 0, 255), what = "top-left corner" },
                new { x = -144f, y = 94f, color = new Color32(255, 0, 0, 255), what = "top-left corner, inner texel" },
                new { x = -143f, y = 93f, color = new Color32(255, 0, 0, 255), what = "the corner's last texel" },
                new { x = -132f, y = 96f, color = new Color32(128, 128, 128, 255), what = "top edge past the corner" },
                new { x = -146f, y = 86f, color = new Color32(128, 128, 128, 255), what = "left edge below the corner" },
                new { x = 46f, y = 96f, color = new Color32(0, 255, 0, 255), what = "top-right corner" },
                new { x = -146f, y = -16f, color = new Color32(0, 0, 255, 255), what = "bottom-left corner" },
                new { x = 46f, y = -16f, color = new Color32(255, 255, 0, 255), what = "bottom-right corner" },
                new { x = -50f, y = 40f, color = new Color32(255, 255, 255, 255), what = "centre" },
                new { x = -148f, y = -70f, color = new Color32(0, 200, 0, 255), what = "bar start" },
                new { x = -103f, y = -70f, color = new Color32(0, 200, 0, 255), what = "bar before its quarter" },
            };
            foreach (var t in texels)
                PixelScreen.IsColor(t.color, PixelScreen.At(frame, t.x, t.y), t.what);
            PixelScreen.IsColor(background, PixelScreen.At(frame, -97f, -70f), "past the bar's quarter");
            PixelScreen.IsColor(background, PixelScreen.At(frame, 40f, -70f), "the bar's far end");
        }
    }
}
