// Merged holes drawn by the player: a black ring over a red square that shows through its hole,
// and three nested squares whose middle one is a hole with the innermost drawn inside it; a
// screenshot and where the native test is to probe it (drawing coordinates, y down).
using System.Collections;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class HoleMergerRenderChecks : ImporterChecks
    {
        const string kScreenshotName = "holes.png";

        static readonly string[] probeNames = { "throughHole", "ring", "island", "aroundIsland", "nestedOuter", "outside" };
        static readonly Vector2[] probePoints =
        {
            new Vector2(50, 50), new Vector2(50, 15), new Vector2(250, 50), new Vector2(225, 50), new Vector2(205, 50),
            new Vector2(150, 50),
        };

        [EngineCheck]
        public IEnumerator HolesShowWhatLiesBehindThem()
        {
            ListenToLog();
            Camera camera = MakeMainCamera(Mathf.Max(60f, 160f * Screen.height / Screen.width));
            camera.transform.position = new Vector3(150f, -50f, -200f);
            string body = "<path fill=\"#ff0000\" d=\"M35,35 L65,35 L65,65 L35,65 Z\"/>" +
                          "<path fill=\"#000000\" d=\"M0,0 L100,0 L100,100 L0,100 Z M30,30 L70,30 L70,70 L30,70 Z\"/>" +
                          "<path fill=\"#000000\" d=\"M200,0 L300,0 L300,100 L200,100 Z M215,15 L285,15 L285,85 L215,85 Z " +
                          "M240,40 L260,40 L260,60 L240,60 Z\"/>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "holes-drawn.svg", body);
            while (import.MoveNext())
                yield return import.Current;

            IEnumerator shot = Screenshot(kScreenshotName);
            while (shot.MoveNext())
                yield return shot.Current;
            for (int i = 0; i < probeNames.Length; ++i)
                Probe(camera, probeNames[i], new Vector3(probePoints[i].x, -probePoints[i].y, 0f));
        }
    }
}
