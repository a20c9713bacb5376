// Hole merging on the engine: the inner sub-paths of an imported path folded into the shape
// around them as one simple outline that the fill's triangulation covers whole without the holes;
// islands in holes, holes listed before their outer shape and sub-paths of two points left as
// shapes of their own; and the enclaves of the world map merged into the countries round them.
using System.Collections;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class HoleMergerChecks : ImporterChecks
    {
        const string kOuter = "M0,0 L100,0 L100,100 L0,100 Z";
        const string kMiddle = "M20,20 L80,20 L80,80 L20,80 Z";
        const string kInner = "M40,40 L60,40 L60,60 L40,60 Z";
        const string kInnerReversed = "M40,40 L40,60 L60,60 L60,40 Z";

        struct MergeCase
        {
            public string name, d;
            // The shapes left, and the holes merged into the first of them.
            public int shapes, holes;
            // The first shape's area, in drawing units.
            public float area;

            public MergeCase(string name, string d, int shapes, int holes, float area)
            {
                this.name = name;
                this.d = d;
                this.shapes = shapes;
                this.holes = holes;
                this.area = area;
            }
        }

        static readonly MergeCase[] mergeCases =
        {
            new MergeCase("single", kOuter, 1, 0, 10000f),
            new MergeCase("ring", kOuter + " " + kInner, 1, 1, 9600f),
            new MergeCase("reversedHole", kOuter + " " + kInnerReversed, 1, 1, 9600f),
            // B is a hole of A; C lies inside B, another candidate, and stays a shape.
            new MergeCase("nested", kOuter + " " + kMiddle + " " + kInner, 2, 1, 6400f),
            new MergeCase("holeFirst", kInner + " " + kOuter, 2, 0, 400f),
            new MergeCase("twoHoles", kOuter + " M10,10 L20,10 L20,20 L10,20 Z M70,70 L80,70 L80,80 L70,80 Z", 1, 2, 9800f),
            new MergeCase("twoPoints", kOuter + " M40,40 L60,60", 2, 0, 10000f),
        };

        static Vector2[] WorldRing(ISpline spline)
        {
            var ring = new Vector2[spline.GetPointCount()];
            for (int i = 0; i < ring.Length; ++i)
            {
                Vector3 p = spline.GetPoint(i).GetWorldPosition();
                ring[i] = new Vector2(p.x, p.y);
            }
            return ring;
        }

        static Rect Extent(Vector2[] ring)
        {
            float left = ring[0].x, right = ring[0].x, bottom = ring[0].y, top = ring[0].y;
            foreach (Vector2 p in ring)
            {
                left = Mathf.Min(left, p.x);
                right = Mathf.Max(right, p.x);
                bottom = Mathf.Min(bottom, p.y);
                top = Mathf.Max(top, p.y);
            }
            return new Rect(left, bottom, right - left, top - bottom);
        }

        static float Side(Vector2 o, Vector2 a, Vector2 b)
        {
            return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
        }

        // Whether edges e and f (not neighbours) of the ring share a point.
        static bool EdgesMeet(Vector2[] ring, int e, int f)
        {
            int n = ring.Length;
            Vector2 a = ring[e], b = ring[(e + 1) % n], c = ring[f], d = ring[(f + 1) % n];
            float d1 = Side(c, d, a), d2 = Side(c, d, b), d3 = Side(a, b, c), d4 = Side(a, b, d);
            if (d1 * d2 < 0f && d3 * d4 < 0f)
                return true;
            return (d1 == 0f && Between(c, d, a)) || (d2 == 0f && Between(c, d, b)) || (d3 == 0f && Between(a, b, c)) ||
                   (d4 == 0f && Between(a, b, d));
        }

        static bool Between(Vector2 p, Vector2 q, Vector2 r)
        {
            return Mathf.Min(p.x, q.x) <= r.x && r.x <= Mathf.Max(p.x, q.x) && Mathf.Min(p.y, q.y) <= r.y && r.y <= Mathf.Max(p.y, q.y);
        }

        static void ExpectSimple(Vector2[] ring, string what)
        {
            int n = ring.Length;
            for (int e = 0; e < n; ++e)
            {
                for (int f = e + 2; f < n; ++f)
                {
                    if ((f + 1) % n != e && EdgesMeet(ring, e, f))
                        Assert.Fail(what + ": edges " + e + " and " + f + " meet");
                }
            }
        }

        // The pairs of points the bridge gap apart: two for each bridged hole.
        static int GapPairs(Vector2[] ring)
        {
            int pairs = 0;
            for (int i = 0; i < ring.Length; ++i)
            {
                for (int j = i + 1; j < ring.Length; ++j)
                {
                    if (Mathf.Abs((ring[i] - ring[j]).magnitude - HoleMerger.kBridgeGap) < 1e-3f)
                        ++pairs;
                }
            }
            return pairs;
        }

        static List<VectorShape> LiveShapes(VectorXmlImporter importer)
        {
            var shapes = new List<VectorShape>();
            foreach (GameObject made in importer.createdObjects)
            {
                if (made != null && made.GetComponent<VectorShape>() != null)
                    shapes.Add(made.GetComponent<VectorShape>());
            }
            return shapes;
        }

        [EngineCheck]
        public IEnumerator InnerSubPathsBecomeHolesOfTheShapeAroundThem()
        {
            ListenToLog();
            string body = "";
            for (int i = 0; i < mergeCases.Length; ++i)
                body += "<g id=\"" + mergeCases[i].name + "\"><path fill=\"#000000\" d=\"" + mergeCases[i].d + "\"/></g>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "holes.svg", body);
            while (import.MoveNext())
                yield return import.Current;

            foreach (MergeCase c in mergeCases)
            {
                Transform group = Named(importer, c.name).transform;
                var shapes = new List<VectorShape>();
                foreach (VectorShape shape in LiveShapes(importer))
                {
                    if (shape.transform.parent == group)
                        shapes.Add(shape);
                }
                Assert.AreEqual(c.shapes, shapes.Count, c.name + ": shapes left");
                ISpline outer = SplineOf(shapes[0].gameObject);
                Vector2[] ring = WorldRing(outer);
                // Each hole adds its points, a copy of its first, a copy of the outer's anchor, and
                // up to one point inserted on each curve where no point lies near the bridge.
                int least = 4 + c.holes * (4 + 2);
                Assert.IsTrue(ring.Length >= least && ring.Length <= least + 2 * c.holes,
                              c.name + ": " + ring.Length + " points for " + c.holes + " holes");
                Assert.AreEqual(2 * c.holes, GapPairs(ring), c.name + ": two points the gap apart per hole");
                ExpectSimple(ring, c.name);
                int[] triangles = PolygonTriangulator.TriangulatePolygon(ring);
                Assert.AreEqual(3 * (ring.Length - 2), triangles.Length, c.name + ": triangulated whole");
                float covered = 0f;
                for (int t = 0; t < triangles.Length; t += 3)
                    covered += Mathf.Abs(PolygonTriangulator.SignedArea(new[] { ring[triangles[t]], ring[triangles[t + 1]], ring[triangles[t + 2]] }));
                Near(c.area, covered, 2f, c.name + ": the triangles cover the shape less its holes");
            }
            Assert.AreEqual(0, CountLogged(kSkipped), "nothing skipped");
        }

        [EngineCheck]
        public IEnumerator WithoutTheOptionEverySubPathStaysAShape()
        {
            ListenToLog();
            VectorXmlImporter importer = MakeImporter();
            importer.mergeHoles = false;
            IEnumerator import = ImportDrawing(importer, "no-holes.svg", "<path d=\"" + kOuter + " " + kInner + "\"/>");
            while (import.MoveNext())
                yield return import.Current;
            List<VectorShape> shapes = LiveShapes(importer);
            Assert.AreEqual(2, shapes.Count, "outer and inner");
            Assert.AreEqual(4, shapes[0].spline.points.Length, "the outer as drawn");
        }

        // The world map of the content packages, copied into the data folder by the check's host:
        // its twelve enclaves (Lesotho in South Africa, San Marino and the Vatican in Italy, and
        // others) become holes: South Africa's outline is bridged once, simple, triangulated
        // whole, and Lesotho's middle lies outside it.
        [EngineCheck]
        public IEnumerator TheWorldMapsEnclavesBecomeHoles()
        {
            ListenToLog();
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportWorld(importer);
            while (import.MoveNext())
                yield return import.Current;
            Assert.AreEqual(1533 - 12, LiveCount(importer), "the sub-paths less the twelve holes");

            // South Africa's mainland is the one shape (the path's first sub-path, named by the
            // drawing's numbering) whose extent holds Lesotho's middle.
            Rect lesotho = SplineOf(Named(importer, "ls")).GetBounds();
            Transform frame = Named(importer, "ls").transform;
            Vector3 middle = frame.TransformPoint(new Vector3(lesotho.center.x, lesotho.center.y, 0f));
            var around = new List<Vector2[]>();
            foreach (VectorShape shape in LiveShapes(importer))
            {
                Vector2[] ring = WorldRing(SplineFactory.WrapLookup(shape.gameObject));
                if (shape.gameObject != frame.gameObject && Extent(ring).Contains(new Vector2(middle.x, middle.y)))
                    around.Add(ring);
            }
            Assert.AreEqual(1, around.Count, "one shape around Lesotho");
            Vector2[] southAfrica = around[0];
            Assert.IsTrue(southAfrica.Length > 400, "the mainland: " + southAfrica.Length + " points");
            ExpectSimple(southAfrica, "South Africa");
            Assert.IsFalse(SceneUtility.IsPointInPolygon(southAfrica, middle.x, middle.y), "Lesotho is a hole of South Africa");
            Assert.AreEqual(2, GapPairs(southAfrica), "one bridge");
            Assert.AreEqual(3 * (southAfrica.Length - 2), PolygonTriangulator.TriangulatePolygon(southAfrica).Length,
                            "South Africa is triangulated whole");
        }
    }
}
