// Loads the map level into a bundle of the test's own and reports on it, one line each:
//   "probe <name> <x> <y>"    where the native test is to look in the screenshot (pixels from the
//                             top left): "land.<continent>" at each continent's point target,
//                             "sea.<n>" and "landpoint.<n>" at the map-plane points MAP_PROBE_SEA
//                             and MAP_PROBE_LAND list ("x,y;x,y");
//   "missing <name>"          a name of MAP_PROBE_NAMES (a file, one name a line) that no object has;
//   "islands <name> <count>"  the child shapes with a built mesh of each MAP_PROBE_ISLANDS name;
//   "timing <what> <seconds>" wall-clock times: the load (the request to the end of the level's
//                             first frame, in which the shapes build their meshes), the mean
//                             of the next frames at the opening view ("frame") and with the
//                             whole map in view ("frame.whole");
//   "screenshot <path>";
//   "framed <name> <x> <y> <width> <height>" for each MAP_PROBE_FRAMED name: where the game's
//                             framing of the place puts its bounds on the screen (centre from the
//                             top left, size in pixels); "screen <width> <height>";
//   then "map probe done".
// The map root is moved back so that the camera shows the whole map for the screenshot.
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
        // The game's framing of a place: the map's distance per unit of the place's larger side,
        // the nearest distance, and the correction of the map's height with the distance.
        const float kDistancePerUnit = -0.04f;
        const float kNearestDistance = -7.5f;
        const float kHeightCorrectionDistance = -250f;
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
            ProbePoints(camera, map, "sea.", Environment.GetEnvironmentVariable("MAP_PROBE_SEA"));
            ProbePoints(camera, map, "landpoint.", Environment.GetEnvironmentVariable("MAP_PROBE_LAND"));
            ReportMissing(Environment.GetEnvironmentVariable("MAP_PROBE_NAMES"));
            foreach (string name in (Environment.GetEnvironmentVariable("MAP_PROBE_ISLANDS") ?? "").Split(','))
                ReportIslands(name);

            Application.CaptureScreenshot(kScreenshotName);
            yield return null;
            yield return null;
            Console.WriteLine("screenshot " + Path.Combine(Application.persistentDataPath, kScreenshotName));

            Console.WriteLine("screen " + Screen.width + " " + Screen.height);
            foreach (string name in (Environment.GetEnvironmentVariable("MAP_PROBE_FRAMED") ?? "").Split(','))
            {
                GameObject place = GameObject.Find(name);
                if (place == null)
                    continue;
                Rect r = PlaceBounds(place.transform);
                float z = Mathf.Min(r.width * kDistancePerUnit, r.height * kDistancePerUnit);
                if (z > kNearestDistance)
                    z = kNearestDistance;
                map.localPosition = new Vector3(-r.center.x * s, r.center.y * s * (z / kHeightCorrectionDistance + 1f), z);
                Vector3 low = camera.WorldToScreenPoint(map.TransformPoint(new Vector3(r.xMin, r.yMin, 0f)));
                Vector3 high = camera.WorldToScreenPoint(map.TransformPoint(new Vector3(r.xMax, r.yMax, 0f)));
                Console.WriteLine("framed " + name + " " + (int)((low.x + high.x) / 2) + " " +
                                  (int)(Screen.height - (low.y + high.y) / 2) + " " + (int)Math.Abs(high.x - low.x) + " " +
                                  (int)Math.Abs(high.y - low.y));
            }
            Console.WriteLine("map probe done");
        }

        // A shape's bounds joined with its child shapes', or a point target's rectangle (its
        // position, its scale as the size), on the map plane.
        static Rect PlaceBounds(Transform place)
        {
            VectorShape shape = place.GetComponent<VectorShape>();
            if (shape == null)
            {
                Vector3 p = place.localPosition, size = place.localScale;
                return new Rect(p.x - size.x * 0.5f, p.y - size.y * 0.5f, size.x, size.y);
            }
            Rect r = shape.GetBounds();
            foreach (Transform child in place)
            {
                VectorShape part = child.GetComponent<VectorShape>();
                if (part == null)
                    continue;
                Rect b = part.GetBounds();
                float xMin = Mathf.Min(r.xMin, b.xMin), yMin = Mathf.Min(r.yMin, b.yMin);
                r = new Rect(xMin, yMin, Mathf.Max(r.xMax, b.xMax) - xMin, Mathf.Max(r.yMax, b.yMax) - yMin);
            }
            return r;
        }

        static void Report(string what, double seconds)
        {
            Console.WriteLine(what + " " + seconds.ToString("0.0000", CultureInfo.InvariantCulture));
        }

        static void ProbePoints(Camera camera, Transform map, string prefix, string list)
        {
            string[] points = (list ?? "").Split(';');
            for (int i = 0; i < points.Length; ++i)
            {
                string[] xy = points[i].Split(',');
                if (xy.Length != 2)
                    continue;
                Vector3 onPlane = new Vector3(float.Parse(xy[0], CultureInfo.InvariantCulture),
                                              float.Parse(xy[1], CultureInfo.InvariantCulture), 0f);
                Probe(camera, prefix + i, map.TransformPoint(onPlane));
            }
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
