// Camera settings a script writes that only the native camera reads back.
using OrvelEngine;
using OrvelTesting;
using Object = OrvelEngine.Object;

namespace PlayerBindingTests
{
    public class CameraSettingTests
    {
        [Test]
        public void TheTransparencySortModeIsStoredAsGiven()
        {
            GameObject cameraObject = new GameObject("SortCamera");
            Camera camera = cameraObject.AddComponent<Camera>();
            Assert.AreEqual(0, NativeHooks.CameraSortMode(camera), "by the projection until a script sets it");
            foreach (int mode in new[] {2, 1, 0, 7})
            {
                camera.transparencySortMode = mode;
                Assert.AreEqual(mode, NativeHooks.CameraSortMode(camera));
            }
            Object.DestroyImmediate(cameraObject);
        }
    }
}
