// What the toolkit draws, rendered headless on the engine's device and read back from the saved
// frame: a screen root with a pixel-exact layout (one unit one screen pixel under a camera of
// orthographic size 1) over a panel of solid quads.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class RenderTests
    {
        static UIBatchPanel PixelScreen()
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
            panelObject.name = "panel";
            return panelObject.AddComponent<UIBatchPanel>();
        }

        static PngImage Capture(string name)
        {
            EngineHost.StepFrames(2);
            string path = EngineHost.CaptureFrame(name);
            Assert.IsNotNull(path);
            PngImage image = PngImage.Read(path);
            Assert.AreEqual(Screen.width, image.width);
            Assert.AreEqual(Screen.height, image.height);
            return image;
        }

        // The pixel of a point in the panel's units (the screen's centre is the origin).
        static Color32 At(PngImage image, float x, float y)
        {
            return image.ScreenPixel((int)(Screen.width * 0.5f + x), (int)(Screen.height * 0.5f + y));
        }

        static void IsColor(Color32 expected, Color32 actual, string where)
        {
            Assert.IsTrue(System.Math.Abs(expected.r - actual.r) <= 2 && System.Math.Abs(expected.g - actual.g) <= 2 &&
                          System.Math.Abs(expected.b - actual.b) <= 2,
                          where + ": expected " + expected + " but was " + actual);
        }

        [Test]
        public void ColouredQuadsShowAtTheirPixelsWithTheHigherDepthOnTop()
        {
            UIBatchPanel panel = PixelScreen();
            Material material = UIScene.NewMaterial("quads");
            Vector2 size = new Vector2(100f, 100f);
            UIScene.Quad(panel, material, 1, -50f, 50f, size, Color.green);
            UIScene.Quad(panel, material, 0, -100f, 100f, size, Color.red);
            UIScene.Quad(panel, material, 2, 100f, -100f, new Vector2(50f, 50f), Color.blue);
            PngImage image = Capture("quads.png");
            Color32 background = At(image, 250f, 400f);
            IsColor(new Color32(255, 0, 0, 255), At(image, -75f, 75f), "red alone");
            IsColor(new Color32(0, 255, 0, 255), At(image, -25f, 25f), "green over red");
            IsColor(new Color32(0, 255, 0, 255), At(image, 25f, -25f), "green alone");
            IsColor(new Color32(0, 0, 255, 255), At(image, 125f, -125f), "blue");
            IsColor(background, At(image, 160f, -125f), "right of blue");
            IsColor(background, At(image, -105f, 75f), "left of red");
        }

        [Test]
        public void AFeatheredPanelFadesAtItsEdgeAndDrawsNothingPastIt()
        {
            UIBatchPanel panel = PixelScreen();
            panel.clipMode = ClipMode.Feather;
            panel.clipRect = new Vector4(0f, 0f, 200f, 200f);
            panel.clipFeather = new Vector2(40f, 40f);
            Material material = UIScene.NewMaterial("feathered");
            UIScene.Quad(panel, material, 0, -200f, 200f, new Vector2(400f, 400f), Color.white);
            PngImage image = Capture("feather.png");
            Color32 background = At(image, 250f, 400f);
            IsColor(new Color32(255, 255, 255, 255), At(image, 0f, 0f), "inside");
            IsColor(new Color32(255, 255, 255, 255), At(image, 55f, 0f), "inside the soft edge");
            IsColor(background, At(image, 105f, 0f), "past the edge");
            IsColor(background, At(image, 0f, -110f), "below the edge");
            IsColor(background, At(image, 150f, 150f), "past the corner");
            int near = At(image, 95f, 0f).g, middle = At(image, 80f, 0f).g, far = At(image, 65f, 0f).g;
            Assert.IsTrue(background.g < near && near < middle && middle < far && far < 255,
                          "graded: " + background.g + " < " + near + " < " + middle + " < " + far + " < 255");
        }
    }
}
