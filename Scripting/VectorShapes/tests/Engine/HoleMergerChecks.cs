// Hole merging on the engine: the inner sub-paths of an imported path folded into the shape
// around them as one simple outline that the fill's triangulation covers whole without the holes;
// islands in holes, holes listed before their outer shape and sub-paths of two points left as
// shapes of their own; and the enclaves of the world map merged into the countries round them.
// Layouts of many sub-paths end with the shapes and holes the merge's rules give them; a path of
// more holes or sub-paths than one merge takes leaves the rest as shapes, with a warning.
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

        // One sub-path of a layout: its path text, and its control points as the importer places
        // them (one drawing unit per unit, y negated).
        struct SubPath
        {
            public string d;
            public Vector2[] corners;
            public bool square;
        }

        static SubPath Square(float left, float top, float right, float bottom, bool reversed)
        {
            var sub = new SubPath();
            sub.d = string.Format(CultureInfo.InvariantCulture, reversed ? "M{0},{1} L{0},{3} L{2},{3} L{2},{1} Z " : "M{0},{1} L{2},{1} L{2},{3} L{0},{3} Z ",
                                  left, top, right, bottom);
            sub.corners = reversed ? new[] { new Vector2(left, -top), new Vector2(left, -bottom), new Vector2(right, -bottom), new Vector2(right, -top) }
                                   : new[] { new Vector2(left, -top), new Vector2(right, -top), new Vector2(right, -bottom), new Vector2(left, -bottom) };
            sub.square = true;
            return sub;
        }

        // A circle of four curves about (x, y), from its top clockwise on the page.
        static SubPath Circle(float x, float y, float r)
        {
            float k = 0.5523f * r;
            var sub = new SubPath();
            sub.d = string.Format(CultureInfo.InvariantCulture,
                                  "M{0},{2} C{3},{2} {4},{5} {4},{1} C{4},{6} {3},{7} {0},{7} C{8},{7} {9},{6} {9},{1} C{9},{5} {8},{2} {0},{2} Z ",
                                  x, y, y - r, x + k, x + r, y - k, y + k, y + r, x - k, x - r);
            sub.corners = new[] { new Vector2(x, -(y - r)), new Vector2(x + r, -y), new Vector2(x, -(y + r)), new Vector2(x - r, -y) };
            return sub;
        }

        // A square of squares: rows by columns of them, side 2 and 3 apart, at (x, y), inside one
        // more square when framed, every other one reversed when mixed.
        static List<SubPath> Squares(int rows, int columns, bool framed, bool mixed, float x = 0f, float y = 0f)
        {
            var subs = new List<SubPath>();
            if (framed)
                subs.Add(Square(x - 1f, y - 1f, x + 3f * columns, y + 3f * rows, false));
            for (int i = 0; i < rows * columns; ++i)
            {
                float left = x + 3f * (i % columns), top = y + 3f * (i / columns);
                subs.Add(Square(left, top, left + 2f, top + 2f, mixed && i % 2 == 1));
            }
            return subs;
        }

        static List<SubPath> Nested(int count)
        {
            var subs = new List<SubPath>();
            for (int i = 0; i < count; ++i)
                subs.Add(Square(2f * i, 2f * i, 100f - 2f * i, 100f - 2f * i, i % 3 == 2));
            return subs;
        }

        // Squares and circles of many sizes at places of a fixed pseudo-random sequence in a frame,
        // overlapping, inside and around one another.
        static List<SubPath> Scattered(int count, uint seed)
        {
            var subs = new List<SubPath> { Square(0f, 0f, 200f, 200f, false) };
            for (int i = 0; i < count; ++i)
            {
                seed = seed * 1664525u + 1013904223u;
                float x = 10f + (seed >> 8) % 180;
                seed = seed * 1664525u + 1013904223u;
                float y = 10f + (seed >> 8) % 180;
                seed = seed * 1664525u + 1013904223u;
                float r = 1f + (seed >> 8) % 9;
                subs.Add(i % 2 == 0 ? Square(x - r, y - r, x + r, y + r, i % 4 == 0) : Circle(x, y, r));
            }
            return subs;
        }

        static string PathData(List<SubPath> subs)
        {
            var d = new StringBuilder();
            foreach (SubPath sub in subs)
                d.Append(sub.d);
            return d.ToString();
        }

        static bool Inside(Vector2[] outer, Vector2[] inner)
        {
            if (outer.Length < 3 || inner.Length < 3)
                return false;
            foreach (Vector2 p in inner)
            {
                if (!SceneUtility.IsPointInPolygon(outer, p.x, p.y))
                    return false;
            }
            return true;
        }

        // Which sub-paths stay shapes and which holes each takes, as the merge's rules decide it: in
        // list order, a shape takes as holes the later sub-paths that lie inside it (all their
        // control points inside its control points) and inside no other later one; those leave
        // the list. An outer shape's own points are unchanged until its own turn, so the test
        // against the drawn points is the test the merge makes.
        static List<KeyValuePair<SubPath, List<SubPath>>> ExpectedShapes(List<SubPath> drawn)
        {
            var left = new List<KeyValuePair<SubPath, List<SubPath>>>();
            foreach (SubPath sub in drawn)
                left.Add(new KeyValuePair<SubPath, List<SubPath>>(sub, new List<SubPath>()));
            for (int i = 0; i < left.Count - 1; ++i)
            {
                var holes = new List<int>();
                for (int j = i + 1; j < left.Count; ++j)
                {
                    if (!Inside(left[i].Key.corners, left[j].Key.corners))
                        continue;
                    bool inOther = false;
                    for (int k = i + 1; k < left.Count && !inOther; ++k)
                        inOther = k != j && Inside(left[k].Key.corners, left[j].Key.corners);
                    if (!inOther)
                        holes.Add(j);
                }
                for (int h = holes.Count - 1; h >= 0; --h)
                {
                    left[i].Value.Add(left[holes[h]].Key);
                    left.RemoveAt(holes[h]);
                }
            }
            return left;
        }

        // Whether the boxes of the sub-paths keep clear of one another.
        static bool Apart(List<SubPath> subs)
        {
            for (int a = 0; a < subs.Count; ++a)
            {
                Rect boxA = Extent(subs[a].corners);
                for (int b = a + 1; b < subs.Count; ++b)
                {
                    Rect boxB = Extent(subs[b].corners);
                    if (boxA.xMin <= boxB.xMax && boxB.xMin <= boxA.xMax && boxA.yMin <= boxB.yMax && boxB.yMin <= boxA.yMax)
                        return false;
                }
            }
            return true;
        }

        static float Area(Vector2[] ring)
        {
            return Mathf.Abs(PolygonTriangulator.SignedArea(ring));
        }

        // Whether every one of the corners lies at a point of the ring (the anchors of a bridge
        // move by the bridge gap).
        static bool Holds(Vector2[] ring, Vector2[] corners)
        {
            foreach (Vector2 c in corners)
            {
                bool found = false;
                foreach (Vector2 p in ring)
                    found |= (p - c).magnitude <= HoleMerger.kBridgeGap * 1.1f;
                if (!found)
                    return false;
            }
            return true;
        }

        struct LayoutCase
        {
            public string name;
            public List<SubPath> subs;

            public LayoutCase(string name, List<SubPath> subs)
            {
                this.name = name;
                this.subs = subs;
            }
        }

        static List<SubPath> Joined(params List<SubPath>[] parts)
        {
            var all = new List<SubPath>();
            foreach (List<SubPath> part in parts)
                all.AddRange(part);
            return all;
        }

        static readonly LayoutCase[] layoutCases =
        {
            new LayoutCase("apart", Squares(6, 7, false, false)),
            new LayoutCase("sieve", Squares(6, 7, true, false)),
            new LayoutCase("mixedSieve", Squares(5, 5, true, true)),
            new LayoutCase("nestedSquares", Nested(12)),
            new LayoutCase("circlesInCircles", new List<SubPath> { Circle(50f, 50f, 40f), Circle(30f, 50f, 12f), Circle(30f, 50f, 5f), Circle(70f, 50f, 12f),
                                                                   Circle(70f, 45f, 3f), Circle(70f, 56f, 3f), Circle(50f, 20f, 6f) }),
            // Squares listed before the frame around them stay shapes; those listed after a
            // second frame become its holes.
            new LayoutCase("holesBeforeOuter", Joined(Squares(3, 3, false, false), new List<SubPath> { Square(-1f, -1f, 9f, 9f, false) },
                                                      Squares(2, 2, true, false, 20f, 0f))),
            new LayoutCase("scattered", Scattered(60, 12345u)),
            new LayoutCase("scatteredAgain", Scattered(80, 777u)),
        };

        // Each layout ends with the shapes and holes the merge's rules give it: every shape left is
        // one simple outline through its own points and its holes' points, bridged twice the gap
        // apart per hole, with one point more per hole for its closing copy and one for the
        // outer's doubled anchor (and at most one inserted on each curve), and, made of squares,
        // covering its own area less its holes'.
        [EngineCheck]
        public IEnumerator LayoutsOfManySubPathsMergeAsTheRulesOfEveryPairDecide()
        {
            ListenToLog();
            string body = "";
            foreach (LayoutCase c in layoutCases)
                body += "<g id=\"" + c.name + "\"><path fill=\"#000000\" d=\"" + PathData(c.subs) + "\"/></g>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "layouts.svg", body);
            while (import.MoveNext())
                yield return import.Current;

            foreach (LayoutCase c in layoutCases)
            {
                Transform group = Named(importer, c.name).transform;
                var rings = new List<Vector2[]>();
                foreach (VectorShape shape in LiveShapes(importer))
                {
                    if (shape.transform.parent == group)
                        rings.Add(WorldRing(SplineOf(shape.gameObject)));
                }
                List<KeyValuePair<SubPath, List<SubPath>>> expected = ExpectedShapes(c.subs);
                Assert.AreEqual(expected.Count, rings.Count, c.name + ": shapes left");
                for (int e = 0; e < expected.Count; ++e)
                {
                    SubPath own = expected[e].Key;
                    List<SubPath> holes = expected[e].Value;
                    string what = c.name + ": shape " + e + " with " + holes.Count + " holes";
                    Vector2[] ring = null;
                    foreach (Vector2[] candidate in rings)
                    {
                        bool all = Holds(candidate, own.corners);
                        foreach (SubPath hole in holes)
                            all = all && Holds(candidate, hole.corners);
                        if (all && candidate.Length >= own.corners.Length + 6 * holes.Count)
                        {
                            Assert.IsNull(ring, what + ": one shape through its points and its holes'");
                            ring = candidate;
                        }
                    }
                    Assert.IsNotNull(ring, what + ": a shape through its points and its holes'");
                    int least = own.corners.Length;
                    foreach (SubPath hole in holes)
                        least += hole.corners.Length + 2;
                    Assert.IsTrue(ring.Length >= least && ring.Length <= least + 2 * holes.Count, what + ": " + ring.Length + " points");
                    // Holes that overlap one another cannot all be holes of one simple outline.
                    if (!Apart(holes))
                        continue;
                    Assert.AreEqual(2 * holes.Count, GapPairs(ring), what + ": two points the gap apart per hole");
                    ExpectSimple(ring, what);
                    Assert.AreEqual(3 * (ring.Length - 2), PolygonTriangulator.TriangulatePolygon(ring).Length, what + ": triangulated whole");
                    bool squares = own.square;
                    float area = Area(own.corners);
                    foreach (SubPath hole in holes)
                    {
                        squares &= hole.square;
                        area -= Area(hole.corners);
                    }
                    if (squares)
                        Near(area, Area(ring), 0.05f * (1 + holes.Count), what + ": its area less its holes'");
                }
            }
            Assert.AreEqual(0, CountLogged(kSkipped), "nothing skipped");
            Assert.AreEqual(0, CountLogged(kCutShort), "no merge cut short");
        }

        const string kCutShort = "holes are merged only";

        // A sieve of more holes than the bridges of one path may take: the nearest are bridged
        // until the bridges have resampled their share of points, the rest stay shapes, and the
        // drawing's warning names the drawing, the path and how many were left.
        [EngineCheck]
        public IEnumerator BridgesStopWhereTheyWouldResampleTooManyPoints()
        {
            ListenToLog();
            const int kHoles = 620;
            List<SubPath> subs = Squares(20, 31, true, false);
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "big-sieve.svg", "<path id=\"sieve\" fill=\"#000000\" d=\"" + PathData(subs) + "\"/>");
            while (import.MoveNext())
                yield return import.Current;
            Assert.AreEqual(kHoles + 1, subs.Count, "the frame and its holes");

            List<string> warnings = Logged(kCutShort);
            Assert.AreEqual(1, warnings.Count, "one warning");
            string warning = warnings[0];
            Assert.IsTrue(warning.StartsWith("importer-checks/big-sieve.svg: path \"sieve\": "), warning);
            string tail = " of its holes are drawn as shapes of their own";
            Assert.IsTrue(warning.EndsWith(tail), warning);
            string head = HoleMerger.kMostBridgedPoints + " outline points: ";
            int at = warning.IndexOf(head, StringComparison.Ordinal) + head.Length;
            int leftOver = int.Parse(warning.Substring(at, warning.Length - tail.Length - at), CultureInfo.InvariantCulture);
            // Bridge b resamples the frame's points (at least 10) as bridges 0 .. b - 1 left them,
            // 6 more for each hole (its 4, its closing copy and the doubled anchor) and up to 2
            // points inserted, and looks at the holes not yet bridged: the holes of a million
            // points' bridging are merged, and one more would not have fitted.
            int bridged = kHoles - leftOver;
            Assert.IsTrue(Resampled(bridged, kHoles, 6) <= HoleMerger.kMostBridgedPoints, bridged + " bridged");
            Assert.IsTrue(Resampled(bridged + 1, kHoles, 8) > HoleMerger.kMostBridgedPoints, bridged + " bridged, and one more fitted");
            Assert.IsTrue(bridged > 400, bridged + " bridged");

            List<VectorShape> shapes = LiveShapes(importer);
            Assert.AreEqual(1 + leftOver, shapes.Count, "the merged frame and the holes left");
            Vector2[] frame = null;
            foreach (VectorShape shape in shapes)
            {
                Vector2[] ring = WorldRing(SplineOf(shape.gameObject));
                if (ring.Length > 4)
                    frame = ring;
                else
                    Near(4f, Area(ring), 1e-3f, "a hole left as drawn");
            }
            Assert.AreEqual(2 * bridged, GapPairs(frame), "two points the gap apart per bridged hole");
            Near(Area(subs[0].corners) - 4f * bridged, Area(frame), 0.05f * bridged, "the frame less its bridged holes");
        }

        static long Resampled(int bridges, int holes, int pointsPerHole)
        {
            long points = 0;
            for (int b = 0; b < bridges; ++b)
                points += Math.Max(10, 4 + pointsPerHole * b) + holes - b;
            return points;
        }

        // Sub-paths past the first ones an element may merge are drawn as they are: holes listed
        // there stay shapes, and the drawing's warning names the path once.
        [EngineCheck]
        public IEnumerator OnlyTheFirstSubPathsOfAPathTakePartInTheMerge()
        {
            ListenToLog();
            var subs = new List<SubPath> { Square(0f, 0f, 100f, 100f, false), Square(10f, 10f, 20f, 20f, false) };
            for (int i = subs.Count; i < HoleMerger.kMostSubPaths; ++i)
                subs.Add(Square(200f + 3f * (i % 64), 3f * (i / 64), 202f + 3f * (i % 64), 2f + 3f * (i / 64), false));
            subs.Add(Square(50f, 50f, 60f, 60f, false));
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "many-subpaths.svg", "<g id=\"many\"><path fill=\"#000000\" d=\"" + PathData(subs) + "\"/></g>");
            while (import.MoveNext())
                yield return import.Current;

            List<string> warnings = Logged(kCutShort);
            Assert.AreEqual(1, warnings.Count, "one warning");
            Assert.AreEqual("importer-checks/many-subpaths.svg: path at /svg/g[1]/path[1]: holes are merged only among its first " +
                            HoleMerger.kMostSubPaths + " sub-paths: the later ones are drawn as shapes of their own", warnings[0]);
            List<VectorShape> shapes = LiveShapes(importer);
            Assert.AreEqual(subs.Count - 1, shapes.Count, "the hole among the first sub-paths merged, the one after them not");
            Vector2[] outer = WorldRing(SplineOf(shapes[0].gameObject));
            Assert.AreEqual(2, GapPairs(outer), "one bridge");
            Near(10000f - 100f, Area(outer), 0.5f, "the outer less its one merged hole");
            ExpectPoints(SplineOf(shapes[shapes.Count - 1].gameObject), new[] { new Vector3(50f, -50f, 0f), new Vector3(60f, -50f, 0f),
                                                                                 new Vector3(60f, -60f, 0f), new Vector3(50f, -60f, 0f) },
                         "the square after them as drawn");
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
