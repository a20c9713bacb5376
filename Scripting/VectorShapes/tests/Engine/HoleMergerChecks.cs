// Hole merging on the engine: the inner sub-paths of an imported path folded into the shape
// around them as one simple outline that the fill's triangulation covers whole without the holes;
// islands in holes, holes listed before their outer shape and sub-paths of two points left as
// shapes of their own; and the enclaves of the world map merged into the countries round them.
// Layouts of many sub-paths end as the tests of every pair against every other left them: the
// same shapes, with the same points in the same order.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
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

        static string Square(float left, float top, float right, float bottom, bool reversed)
        {
            return string.Format(CultureInfo.InvariantCulture, reversed ? "M{0},{1} L{0},{3} L{2},{3} L{2},{1} Z " : "M{0},{1} L{2},{1} L{2},{3} L{0},{3} Z ",
                                 left, top, right, bottom);
        }

        // A circle of four curves about (x, y).
        static string Circle(float x, float y, float r)
        {
            float k = 0.5523f * r;
            return string.Format(CultureInfo.InvariantCulture,
                                 "M{0},{2} C{3},{2} {4},{5} {4},{1} C{4},{6} {3},{7} {0},{7} C{8},{7} {9},{6} {9},{1} C{9},{5} {8},{2} {0},{2} Z ",
                                 x, y, y - r, x + k, x + r, y - k, y + k, y + r, x - k, x - r);
        }

        // A square of squares: rows by columns of them, side 2 and 3 apart, inside one more square
        // when framed, every other one reversed when mixed.
        static string Squares(int rows, int columns, bool framed, bool mixed)
        {
            var d = new StringBuilder();
            if (framed)
                d.Append(Square(-1f, -1f, 3f * columns, 3f * rows, false));
            for (int i = 0; i < rows * columns; ++i)
                d.Append(Square(3f * (i % columns), 3f * (i / columns), 3f * (i % columns) + 2f, 3f * (i / columns) + 2f, mixed && i % 2 == 1));
            return d.ToString();
        }

        static string Nested(int count)
        {
            var d = new StringBuilder();
            for (int i = 0; i < count; ++i)
                d.Append(Square(2f * i, 2f * i, 100f - 2f * i, 100f - 2f * i, i % 3 == 2));
            return d.ToString();
        }

        // Squares and circles of many sizes at places of a fixed pseudo-random sequence in a frame,
        // overlapping, inside and around one another.
        static string Scattered(int count, uint seed)
        {
            var d = new StringBuilder(Square(0f, 0f, 200f, 200f, false));
            for (int i = 0; i < count; ++i)
            {
                seed = seed * 1664525u + 1013904223u;
                float x = 10f + (seed >> 8) % 180;
                seed = seed * 1664525u + 1013904223u;
                float y = 10f + (seed >> 8) % 180;
                seed = seed * 1664525u + 1013904223u;
                float r = 1f + (seed >> 8) % 9;
                d.Append(i % 2 == 0 ? Square(x - r, y - r, x + r, y + r, i % 4 == 0) : Circle(x, y, r));
            }
            return d.ToString();
        }

        // Each layout with what the merge of every pair left of it: the shapes, the points of all
        // of them, and a sum of their positions weighted by their order.
        struct LayoutCase
        {
            public string name, d;
            public int shapes, points;
            public double fingerprint;

            public LayoutCase(string name, string d, int shapes, int points, double fingerprint)
            {
                this.name = name;
                this.d = d;
                this.shapes = shapes;
                this.points = points;
                this.fingerprint = fingerprint;
            }
        }

        static readonly LayoutCase[] layoutCases =
        {
            new LayoutCase("apart", Squares(6, 7, false, false), 42, 168, -173964.0),
            new LayoutCase("sieve", Squares(6, 7, true, false), 1, 258, -118022.72219430655),
            new LayoutCase("mixedSieve", Squares(5, 5, true, true), 1, 156, -69743.581211011857),
            new LayoutCase("nestedSquares", Nested(12), 6, 66, -124007.11218762398),
            new LayoutCase("circlesInCircles", Circle(50f, 50f, 40f) + Circle(30f, 50f, 12f) + Circle(30f, 50f, 5f) + Circle(70f, 50f, 12f) +
                           Circle(70f, 45f, 3f) + Circle(70f, 56f, 3f) + Circle(50f, 20f, 6f), 4, 35, -29362.808855056763),
            new LayoutCase("holesBeforeOuter", Squares(3, 3, false, false) + Square(-1f, -1f, 9f, 9f, false) + Squares(2, 2, true, false), 11, 70, -7413.8552436195314),
            new LayoutCase("scattered", Scattered(60, 12345u), 3, 408, -10397315.578053243),
            new LayoutCase("scatteredAgain", Scattered(80, 777u), 6, 533, -15369590.898507424),
        };

        [EngineCheck]
        public IEnumerator LayoutsOfManySubPathsMergeAsEveryPairTestedLeavesThem()
        {
            ListenToLog();
            string body = "";
            foreach (LayoutCase c in layoutCases)
                body += "<g id=\"" + c.name + "\"><path fill=\"#000000\" d=\"" + c.d + "\"/></g>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "layouts.svg", body);
            while (import.MoveNext())
                yield return import.Current;

            foreach (LayoutCase c in layoutCases)
            {
                Transform group = Named(importer, c.name).transform;
                int shapes = 0, points = 0;
                double fingerprint = 0.0;
                foreach (VectorShape shape in LiveShapes(importer))
                {
                    if (shape.transform.parent != group)
                        continue;
                    ++shapes;
                    foreach (Vector2 p in WorldRing(SplineOf(shape.gameObject)))
                        fingerprint += (++points) * (p.x + 2.0 * p.y);
                }
                string found = shapes + " shapes, " + points + " points, " + fingerprint.ToString("R", CultureInfo.InvariantCulture);
                Assert.AreEqual(c.shapes, shapes, c.name + ": shapes left (" + found + ")");
                Assert.AreEqual(c.points, points, c.name + ": points (" + found + ")");
                Assert.IsTrue(Math.Abs(fingerprint - c.fingerprint) <= 1e-9 * Math.Abs(c.fingerprint),
                              c.name + ": the points' positions in their order (" + found + ")");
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
