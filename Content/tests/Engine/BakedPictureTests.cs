// The baked pictures on the screen: a texture baked from a PNG file draws its own pixels through a
// texture widget, and over a widget of the baked atlas in a panel that orders its draw calls by
// depth. Widgets of different materials are different draw calls: without the panel's depth order
// their order is the engine's sorting, which can put the picture under the atlas's tile; with it
// each draw call ranks by the highest depth of its material's widgets.
using OrvelEngine;
using OrvelTesting;

namespace GameContentTests
{
    public class BakedPictureTests
    {
        const int ColourTolerance = 6;

        /// The texture's own pixels, through its PNG encoding.
        static PngImage PixelsOf(Texture2D texture)
        {
            byte[] png = texture.EncodeToPNG();
            Assert.IsNotNull(png, "the baked picture keeps its pixels");
            string path = EngineHost.DeviceRoot + "/baked-picture.png";
            System.IO.File.WriteAllBytes(path, png);
            return PngImage.Read(path);
        }

        static Texture2D LoadPicture()
        {
            Texture2D picture = Resources.Load("Pictures/PictureCountry", typeof(Texture2D)) as Texture2D;
            Assert.IsNotNull(picture, "the picture is a resource of the bundle");
            return picture;
        }

        static UITextureWidget MakePictureWidget(UIBatchPanel panel, int depth)
        {
            UITextureWidget widget = UIUtility.CreateChild(panel.gameObject).AddComponent<UITextureWidget>();
            widget.color = Color.white;
            widget.depth = depth;
            return widget;
        }

        static bool Near(Color32 a, Color32 b)
        {
            return System.Math.Abs(a.r - b.r) <= ColourTolerance && System.Math.Abs(a.g - b.g) <= ColourTolerance &&
                   System.Math.Abs(a.b - b.b) <= ColourTolerance;
        }

        /// The texels of a grid over the picture that the screen does not show where the picture,
        /// drawn one texel a pixel with its lower left corner at (left, bottom) from the screen's
        /// centre, puts them.
        static string Mismatches(Texture2D picture, PngImage frame, int left, int bottom)
        {
            PngImage texels = PixelsOf(picture);
            string mismatches = "";
            for (int gy = 1; gy < 8; ++gy)
                for (int gx = 1; gx < 8; ++gx)
                {
                    int x = picture.width * gx / 8;
                    int y = picture.height * gy / 8;
                    Color32 expected = texels.ScreenPixel(x, y);
                    Color32 shown = frame.ScreenPixel(Screen.width / 2 + left + x, Screen.height / 2 + bottom + y);
                    if (!Near(expected, shown))
                        mismatches += " (" + x + ", " + y + "): " + expected + " shown as " + shown;
                }
            return mismatches;
        }

        [Test]
        public void ABakedPictureDrawsItsOwnPixels()
        {
            Texture2D picture = LoadPicture();
            UITextureWidget widget = MakePictureWidget(ContentScreen.Create(), 0);
            widget.pivot = WidgetPivot.BottomLeft;
            widget.texture = picture;
            widget.SnapToPixels();
            Assert.AreEqual("", Mismatches(picture, ContentScreen.Capture("picture.png"), 0, 0));
        }

        [Test]
        public void APictureSetLaterDrawsOverAnAtlasWidgetOfALowerDepthInADepthOrderedPanel()
        {
            UIBatchPanel panel = ContentScreen.Create();
            panel.depthToQueue = true;
            GameObject atlasObject = Resources.Load("GameAtlas", typeof(GameObject)) as GameObject;
            Assert.IsNotNull(atlasObject, "the atlas is a resource of the bundle");
            UIImageWidget tile = UIUtility.CreateChild(panel.gameObject).AddComponent<UIImageWidget>();
            tile.imageAtlas = atlasObject.GetComponent<UIImageAtlas>();
            tile.imageName = "TileBack0";
            tile.color = Color.white;
            tile.depth = 5;
            tile.transform.localScale = new Vector3(600f, 600f, 1f);
            UITextureWidget widget = MakePictureWidget(panel, 6);
            // The tile's draw call exists before the picture's material does.
            EngineHost.StepFrames(3);
            Texture2D picture = LoadPicture();
            widget.texture = picture;
            widget.SnapToPixels();
            // Both draw calls centred on one point, whole pixels apart from the picture's corner:
            // only their order tells them apart.
            Vector3 centre = new Vector3((picture.width & 1) * 0.5f, (picture.height & 1) * 0.5f, 0f);
            widget.transform.localPosition = centre;
            tile.transform.localPosition = centre;
            Assert.AreEqual("", Mismatches(picture, ContentScreen.Capture("picture.png"), -picture.width / 2,
                                           -picture.height / 2));
        }
    }
}
