// The world map of the content packages imported and drawn by the player: an orthographic camera
// over the drawing's view box (1010 by 666), a screenshot, and where the native test is to probe
// it: inside six large countries and at three ocean points (drawing coordinates, y down).
using System;
using System.Collections;
using System.IO;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class VectorXmlImporterRenderChecks : EngineChecks
    {
        const string kScreenshotName = "world-map.png";
        const int kFrameLimit = 120;

        static readonly string[] probeNames = { "ru", "ca", "us", "br", "au", "cn", "pacific", "atlantic", "indian" };
        static readonly Vector2[] probePoints =
        {
            new Vector2(567, 259), new Vector2(93, 207), new Vector2(140, 323), new Vector2(291, 474), new Vector2(810, 538),
            new Vector2(707, 355), new Vector2(100, 400), new Vector2(380, 420), new Vector2(640, 480),
        };

        [EngineCheck]
        public IEnumerator TheWorldMapIsDrawnInItsViewBox()
        {
            ListenToLog();
            // The whole view box on screen, whatever the screen's aspect.
            Camera camera = MakeMainCamera(Mathf.Max(340f, 510f * Screen.height / Screen.width));
            camera.transform.position = new Vector3(505f, -333f, -200f);
            VectorXmlImporter importer = Make("Importer").AddComponent<VectorXmlImporter>();
            importer.usePath = true;
            importer.mergeHoles = false;
            importer.minVerticesPerSegment = importer.maxVerticesPerSegment = 1;
            yield return null;
            yield return null;
            importer.sourcePath = "world.svg";
            importer.Import();
            for (int frame = 0; frame < kFrameLimit && CountLogged("The drawing was imported") == 0; ++frame)
                yield return null;
            Assert.AreEqual(1, CountLogged("The drawing was imported"), "the done message");

            Application.CaptureScreenshot(kScreenshotName);
            yield return null;
            yield return null;
            Console.WriteLine("screenshot " + Path.Combine(Application.persistentDataPath, kScreenshotName));
            for (int i = 0; i < probeNames.Length; ++i)
            {
                Vector3 screen = camera.WorldToScreenPoint(new Vector3(probePoints[i].x, -probePoints[i].y, 0f));
                Console.WriteLine("probe " + probeNames[i] + " " + (int)Math.Floor(screen.x) + " " +
                                  (Screen.height - 1 - (int)Math.Floor(screen.y)));
            }
        }
    }
}
