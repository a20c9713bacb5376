// The pixel camera and the viewport fit, on the host's screen.
using OrvelEngine;
using OrvelSpriteSheets;
using OrvelTesting;

namespace OrvelSpriteSheetsTests
{
    public class CameraFittingTests
    {
        static void IsNear(float expected, float actual, string what)
        {
            Assert.IsTrue(System.Math.Abs(expected - actual) < 1e-4f, what + ": expected " + expected + " but was " + actual);
        }

        static Camera NewCamera(string name)
        {
            GameObject go = new GameObject(name);
            Camera camera = go.AddComponent<Camera>();
            camera.orthographic = true;
            go.transform.position = new Vector3(1f, 2f, -10f);
            return camera;
        }

        [Test]
        public void ThePixelCameraShowsOneUnitPerPixel()
        {
            Camera screen = NewCamera("screen");
            PixelOrthoCamera onScreen = screen.gameObject.AddComponent<PixelOrthoCamera>();
            onScreen.useScreenSize = true;
            onScreen.recentre = true;
            Camera own = NewCamera("own");
            own.rect = new Rect(0f, 0f, 0.5f, 0.25f);
            own.gameObject.AddComponent<PixelOrthoCamera>();
            EngineHost.StepFrames(1);

            IsNear(Screen.height / 2f, screen.orthographicSize, "screen size");
            Vector3 centre = screen.transform.position;
            IsNear(Screen.width / 2f, centre.x, "x");
            IsNear(Screen.height / 2f, centre.y, "y");
            IsNear(-10f, centre.z, "z kept");

            IsNear(Screen.height * 0.25f / 2f, own.orthographicSize, "camera size");
            Vector3 kept = own.transform.position;
            IsNear(1f, kept.x, "not recentred");
        }

        static CameraViewportFit NewFit(out Camera fitted, out Transform topLeft, out Transform bottomRight)
        {
            Camera reference = NewCamera("reference");
            reference.orthographicSize = Screen.height * 0.5f;
            reference.transform.position = new Vector3(Screen.width * 0.5f, Screen.height * 0.5f, -10f);
            topLeft = new GameObject("top left").transform;
            topLeft.position = new Vector3(100f, 700f, 0f);
            bottomRight = new GameObject("bottom right").transform;
            bottomRight.position = new Vector3(540f, 260f, 0f);
            fitted = NewCamera("fitted");
            fitted.orthographicSize = 7f;
            fitted.gameObject.SetActive(false);
            CameraViewportFit fit = fitted.gameObject.AddComponent<CameraViewportFit>();
            fit.referenceCamera = reference;
            fit.baseSize = 480f;
            return fit;
        }

        [Test]
        public void TheViewportFitConfinesACameraBetweenItsMarkers()
        {
            Camera fitted;
            Transform topLeft, bottomRight;
            CameraViewportFit fit = NewFit(out fitted, out topLeft, out bottomRight);
            fit.topLeftMarker = topLeft;
            fit.bottomRightMarker = bottomRight;
            fitted.gameObject.SetActive(true);
            EngineHost.StepFrames(1);
            Rect rect = fitted.rect;
            float sw = Screen.width, sh = Screen.height;
            IsNear(100f / sw, rect.x, "x");
            IsNear(260f / sh, rect.y, "y");
            IsNear(440f / sw, rect.width, "width");
            IsNear(440f / sh, rect.height, "height");
            IsNear(480f * 440f / sh, fitted.orthographicSize, "size");
        }

        [Test]
        public void AMissingMarkerLeavesTheCameraAlone()
        {
            Camera fitted;
            Transform topLeft, bottomRight;
            CameraViewportFit fit = NewFit(out fitted, out topLeft, out bottomRight);
            fit.topLeftMarker = topLeft;
            fitted.gameObject.SetActive(true);
            EngineHost.StepFrames(1);
            IsNear(7f, fitted.orthographicSize, "size");
            IsNear(1f, fitted.rect.width, "viewport");
        }
    }
}
