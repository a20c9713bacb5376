// Loads the map level into a bundle of the test's own and reports on it, one line each:
//   "probe <name> <x> <y>"    where the native test is to look in the screenshot (pixels from the
//                             top left): "land.<continent>" at each continent's point target and
//                             "sea.<n>" at the map-plane points MAP_PROBE_SEA lists ("x,y;x,y");
//   "missing <name>"          a name of MAP_PROBE_NAMES (a file, one name a line) that no object has;
//   "islands <name> <count>"  the child shapes with a built mesh of each MAP_PROBE_ISLANDS name;
//   "timing <what> <seconds>" wall-clock times: the load (the request to the end of the level's
//                             first frame, in which the shapes build their meshes), the mean
//                             of the next frames at the opening view ("frame") and with the
//                             whole map in view ("frame.whole");
//   "screenshot <path>", then "map probe done".
// The map root is moved back so that the camera shows the whole map.
using System;
using System.Collections;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using OrvelEngine;
using OrvelVectorShapes;

namespace MapLevelProbes
{
    public class MapLevelProbe : MonoBehaviour
    {
        const string kScreenshotName = "map-level.png";
        const int kTimedFrames = 30;
        // The whole map's centre on the map plane and the distance that shows all of it.
        public float mapCentreX = -4500f;
        public float mapCentreY = 2679f;
        public float wholeMapDistance = 320f;

        IEnumerator Start()
        {
            Stopwatch clock = Stopwatch.StartNew();
            Application.LoadLevelAdditive("Map");
            GameObject root = null;
            while (root == null)
            {
                yield return null;
                root = GameObject.Find("MapRoot");
            }
            // The shapes build their meshes when they start, in the level's first frame.
            yield return null;
            Report("timing load", clock.Elapsed.TotalSeconds);
            clock = Stopwatch.StartNew();
            for (int i = 0; i < kTimedFrames; ++i)
                yield return null;
            Report("timing frame", clock.Elapsed.TotalSeconds / kTimedFrames);

            Transform map = root.transform;
            float s = map.localScale.x;
            map.localPosition = new Vector3(-mapCentreX * s, mapCentreY * s, -wholeMapDistance);
            yield return null;
            clock = Stopwatch.StartNew();
            for (int i = 0; i < kTimedFrames; ++i)
                yield return null;
            Report("timing frame.whole", clock.Elapsed.TotalSeconds / kTimedFrames);
            Camera camera = Camera.main;
            foreach (Transform layer in GameObject.Find("MapLayer11").transform)
                Probe(camera, "land." + layer.name, layer.position);
            string[] sea = (Environment.GetEnvironmentVariable("MAP_PROBE_SEA") ?? "").Split(';');
            for (int i = 0; i < sea.Length; ++i)
            {
                string[] xy = sea[i].Split(',');
                if (xy.Length != 2)
                    continue;
                Vector3 onPlane = new Vector3(float.Parse(xy[0], CultureInfo.InvariantCulture),
                                              float.Parse(xy[1], CultureInfo.InvariantCulture), 0f);
                Probe(camera, "sea." + i, map.TransformPoint(onPlane));
            }
            ReportMissing(Environment.GetEnvironmentVariable("MAP_PROBE_NAMES"));
            foreach (string name in (Environment.GetEnvironmentVariable("MAP_PROBE_ISLANDS") ?? "").Split(','))
                ReportIslands(name);

            Application.CaptureScreenshot(kScreenshotName);
            yield return null;
            yield return null;
            Console.WriteLine("screenshot " + Path.Combine(Application.persistentDataPath, kScreenshotName));
            Console.WriteLine("map probe done");
        }

        static void Report(string what, double seconds)
        {
            Console.WriteLine(what + " " + seconds.ToString("0.0000", CultureInfo.InvariantCulture));
        }

        static void Probe(Camera camera, string name, Vector3 world)
        {
            Vector3 screen = camera.WorldToScreenPoint(world);
            int x = (int)Math.Floor(screen.x);
            int y = Screen.height - 1 - (int)Math.Floor(screen.y);
            Console.WriteLine("probe " + name + " " + x + " " + y);
        }

        static void ReportMissing(string listPath)
        {
            if (string.IsNullOrEmpty(listPath))
                return;
            foreach (string line in File.ReadAllLines(listPath))
            {
                string name = line.Trim();
                if (name.Length > 0 && GameObject.Find(name) == null)
                    Console.WriteLine("missing " + name);
            }
        }

        static void ReportIslands(string name)
        {
            if (name.Length == 0)
                return;
            GameObject place = GameObject.Find(name);
            int count = 0;
            if (place != null)
            {
                foreach (Transform child in place.transform)
                {
                    VectorShape shape = child.GetComponent<VectorShape>();
                    MeshFilter filter = child.GetComponent<MeshFilter>();
                    if (shape != null && filter != null && filter.sharedMesh != null && filter.sharedMesh.vertexCount > 0)
                        ++count;
                }
            }
            Console.WriteLine("islands " + name + " " + count);
        }
    }
}
