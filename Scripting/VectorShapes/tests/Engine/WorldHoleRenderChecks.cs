// The world map of the content packages drawn by the player with holes merged or not (the
// environment's ORVEL_IMPORT_MERGE_HOLES, "1" for merged): Lesotho's shape coloured red through its
// spline, a camera framed on South Africa, a screenshot, and where the native test is to probe
// it: Lesotho's middle, and South Africa west of Lesotho.
using System;
using System.Collections;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class WorldHoleRenderChecks : ImporterChecks
    {
        const string kScreenshotName = "world-holes.png";

        [EngineCheck]
        public IEnumerator LesothoShowsThroughSouthAfricaOnlyAsAHole()
        {
            ListenToLog();
            Camera camera = MakeMainCamera(40f);
            VectorXmlImporter importer = MakeImporter();
            importer.mergeHoles = Environment.GetEnvironmentVariable("ORVEL_IMPORT_MERGE_HOLES") == "1";
            IEnumerator import = ImportWorld(importer);
            while (import.MoveNext())
                yield return import.Current;

            GameObject lesotho = Named(importer, "ls");
            ISpline spline = SplineOf(lesotho);
            spline.SetFillColor1(new Color(1f, 0f, 0f, 1f));
            spline.RefreshMesh(true, false);
            Rect bounds = spline.GetBounds();
            Vector3 middle = lesotho.transform.TransformPoint(new Vector3(bounds.center.x, bounds.center.y, 0f));
            camera.transform.position = new Vector3(middle.x, middle.y, -200f);
            yield return null;

            IEnumerator shot = Screenshot(kScreenshotName);
            while (shot.MoveNext())
                yield return shot.Current;
            Probe(camera, "lesotho", middle);
            Probe(camera, "southAfrica", middle - new Vector3(2f * bounds.width, 0f, 0f));
        }
    }
}
