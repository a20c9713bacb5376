// The content tests' screen: a screen root with a pixel-exact layout (one unit one screen pixel
// under a camera of orthographic size 1) over a panel, and the frame it shows.
using OrvelEngine;
using OrvelTesting;

namespace GameContentTests
{
    static class ContentScreen
    {
        public static UIBatchPanel Create()
        {
            GameObject cameraObject = new GameObject("camera");
            Camera camera = cameraObject.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = 1f;
            cameraObject.transform.position = new Vector3(0f, 0f, -10f);
            UIScreenRoot root = new GameObject("root").AddComponent<UIScreenRoot>();
            root.heightMode = HeightMode.PixelExact;
            root.heightCeiling = 4096;
            GameObject panelObject = UIUtility.CreateChild(root.gameObject);
            return panelObject.AddComponent<UIBatchPanel>();
        }

        /// The frame after two more, saved under the name.
        public static PngImage Capture(string name)
        {
            EngineHost.StepFrames(2);
            string path = EngineHost.CaptureFrame(name);
            Assert.IsNotNull(path);
            return PngImage.Read(path);
        }
    }
}
