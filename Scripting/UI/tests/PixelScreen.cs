// The headless pixel tests' screen: a screen root with a pixel-exact layout (one unit one
// screen pixel under a camera of orthographic size 1) over a panel, the saved frame and its texels.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    static class PixelScreen
    {
        public static UIBatchPanel Create(bool withEventCamera = false)
        {
            GameObject cameraObject = new GameObject("ui camera");
            Camera camera = cameraObject.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = 1f;
            cameraObject.transform.position = new Vector3(0f, 0f, -10f);
            if (withEventCamera)
                cameraObject.AddComponent<UICamera>();
            UIScreenRoot root = new GameObject("root").AddComponent<UIScreenRoot>();
            root.heightMode = HeightMode.PixelExact;
            root.heightCeiling = 4096;
            GameObject panelObject = UIUtility.CreateChild(root.gameObject);
            panelObject.name = "panel";
            return panelObject.AddComponent<UIBatchPanel>();
        }

        public static PngImage Capture(string name)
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
        public static Color32 At(PngImage image, float x, float y)
        {
            return image.ScreenPixel((int)(Screen.width * 0.5f + x), (int)(Screen.height * 0.5f + y));
        }

        public static void IsColor(Color32 expected, Color32 actual, string where)
        {
            Assert.IsTrue(System.Math.Abs(expected.r - actual.r) <= 2 && System.Math.Abs(expected.g - actual.g) <= 2 &&
                          System.Math.Abs(expected.b - actual.b) <= 2,
                          where + ": expected " + expected + " but was " + actual);
        }
    }
}
