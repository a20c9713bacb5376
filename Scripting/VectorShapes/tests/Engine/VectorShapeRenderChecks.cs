// A filled circle drawn by the player: the check builds it in front of an orthographic camera,
// takes a screenshot and prints where the native test is to probe it ("probe <name> <x> <y>",
// pixels from the top left) and the screenshot's path ("screenshot <path>").
using System;
using System.Collections;
using System.IO;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class VectorShapeRenderChecks : EngineChecks
    {
        const string kScreenshotName = "vector-shape.png";
        const float kRadius = 5f;

        static void Probe(Camera camera, string name, Vector3 world)
        {
            Vector3 screen = camera.WorldToScreenPoint(world);
            int x = (int)Math.Floor(screen.x);
            int y = Screen.height - 1 - (int)Math.Floor(screen.y);
            Console.WriteLine("probe " + name + " " + x + " " + y);
        }

        [EngineCheck]
        public IEnumerator AFilledCircleShowsFillOutlineFringeAndBackground()
        {
            Camera camera = MakeMainCamera(10f);
            camera.transform.position = new Vector3(0f, 0f, -10f);
            VectorShape shape = MakeShape("Circle");
            shape.spline = VectorShapeMeshChecks.Circle(kRadius);
            shape.fillColor1 = new Color(1f, 0f, 0f, 1f);
            yield return null;
            shape.Rebuild(true, true, true);
            Assert.IsTrue(shape.GetRenderer().sharedMaterial != null, "the rebuild gives the shape its body material");

            Application.CaptureScreenshot(kScreenshotName);
            yield return null;
            yield return null;
            Console.WriteLine("screenshot " + Path.Combine(Application.persistentDataPath, kScreenshotName));
            Probe(camera, "fill", new Vector3(0f, 0f, 0f));
            Probe(camera, "outline", new Vector3(0f, kRadius, 0f));
            Probe(camera, "fringe", new Vector3(0f, kRadius + 0.5f + 0.25f, 0f));
            Probe(camera, "outside", new Vector3(0f, kRadius + 3.5f, 0f));
        }
    }
}
