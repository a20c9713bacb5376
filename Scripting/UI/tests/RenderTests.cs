// What the toolkit draws, rendered headless on the engine's device and read back from the saved
// frame: a screen root with a pixel-exact layout (one unit one screen pixel under a camera of
// orthographic size 1) over a panel of solid quads.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class RenderTests
    {
        [Test]
        public void ColouredQuadsShowAtTheirPixelsWithTheHigherDepthOnTop()
        {
            UIBatchPanel panel = PixelScreen.Create();
            Material material = UIScene.NewMaterial("quads");
            Vector2 size = new Vector2(100f, 100f);
            UIScene.Quad(panel, material, 1, -50f, 50f, size, Color.green);
            UIScene.Quad(panel, material, 0, -100f, 100f, size, Color.red);
            UIScene.Quad(panel, material, 2, 100f, -100f, new Vector2(50f, 50f), Color.blue);
            PngImage image = PixelScreen.Capture("quads.png");
            Color32 background = PixelScreen.At(image, 250f, 400f);
            PixelScreen.IsColor(new Color32(255, 0, 0, 255), PixelScreen.At(image, -75f, 75f), "red alone");
            PixelScreen.IsColor(new Color32(0, 255, 0, 255), PixelScreen.At(image, -25f, 25f), "green over red");
            PixelScreen.IsColor(new Color32(0, 255, 0, 255), PixelScreen.At(image, 25f, -25f), "green alone");
            PixelScreen.IsColor(new Color32(0, 0, 255, 255), PixelScreen.At(image, 125f, -125f), "blue");
            PixelScreen.IsColor(background, PixelScreen.At(image, 160f, -125f), "right of blue");
            PixelScreen.IsColor(background, PixelScreen.At(image, -105f, 75f), "left of red");
        }

        [Test]
        public void AFeatheredPanelFadesAtItsEdgeAndDrawsNothingPastIt()
        {
            UIBatchPanel panel = PixelScreen.Create();
            panel.clipMode = ClipMode.Feather;
            panel.clipRect = new Vector4(0f, 0f, 200f, 200f);
            panel.clipFeather = new Vector2(40f, 40f);
            Material material = UIScene.NewMaterial("feathered");
            UIScene.Quad(panel, material, 0, -200f, 200f, new Vector2(400f, 400f), Color.white);
            PngImage image = PixelScreen.Capture("feather.png");
            Color32 background = PixelScreen.At(image, 250f, 400f);
            PixelScreen.IsColor(new Color32(255, 255, 255, 255), PixelScreen.At(image, 0f, 0f), "inside");
            PixelScreen.IsColor(new Color32(255, 255, 255, 255), PixelScreen.At(image, 55f, 0f), "inside the soft edge");
            PixelScreen.IsColor(background, PixelScreen.At(image, 105f, 0f), "past the edge");
            PixelScreen.IsColor(background, PixelScreen.At(image, 0f, -110f), "below the edge");
            PixelScreen.IsColor(background, PixelScreen.At(image, 150f, 150f), "past the corner");
            int near = PixelScreen.At(image, 95f, 0f).g, middle = PixelScreen.At(image, 80f, 0f).g, far = PixelScreen.At(image, 65f, 0f).g;
            Assert.IsTrue(background.g < near && near < middle && middle < far && far < 255,
                          "graded: " + background.g + " < " + near + " < " + middle + " < " + far + " < 255");
        }
    }
}
