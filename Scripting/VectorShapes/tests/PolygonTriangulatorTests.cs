// Ear clipping: winding, index mapping, concave and degenerate polygons, outlines with a hole
// bridged in, and the same triangles as clipping from an array of every corner on large, thin,
// collinear, bridged and self-crossing outlines.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class PolygonTriangulatorTests
    {
        static Vector2 P(float x, float y)
        {
            return new Vector2(x, y);
        }

        static float TriangleArea(Vector2[] points, int[] indices, int first)
        {
            Vector2 a = points[indices[first]], b = points[indices[first + 1]], c = points[indices[first + 2]];
            return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        }

        // Every index in range, every triangle wound clockwise (the clipped ears are counter-clockwise
        // and the finished list is reversed), areas summing to the polygon's.
        static void CheckCovers(Vector2[] polygon, int[] indices, int triangles)
        {
            Assert.AreEqual(3 * triangles, indices.Length, "index count");
            float sum = 0f;
            for (int i = 0; i < indices.Length; i += 3)
            {
                for (int k = 0; k < 3; ++k)
                    Assert.IsTrue(indices[i + k] >= 0 && indices[i + k] < polygon.Length, "index in range");
                float area = TriangleArea(polygon, indices, i);
                Assert.IsTrue(area < 0f, "triangle " + i / 3 + " is clockwise");
                sum -= area;
            }
            Splines.Near(System.Math.Abs(PolygonTriangulator.SignedArea(polygon)), sum, 1e-4f, "summed area");
        }

        [Test]
        public void SquaresOfEitherWindingGiveTwoTriangles()
        {
            Vector2[] ccw = { P(0, 0), P(1, 0), P(1, 1), P(0, 1) };
            Vector2[] cw = { P(0, 1), P(1, 1), P(1, 0), P(0, 0) };
            Assert.AreEqual(1f, PolygonTriangulator.SignedArea(ccw));
            Assert.AreEqual(-1f, PolygonTriangulator.SignedArea(cw));
            CheckCovers(ccw, PolygonTriangulator.TriangulatePolygon(ccw), 2);
            CheckCovers(cw, PolygonTriangulator.TriangulatePolygon(cw), 2);
        }

        [Test]
        public void AnLShapeIsCoveredExactly()
        {
            Vector2[] shape = { P(0, 0), P(2, 0), P(2, 1), P(1, 1), P(1, 3), P(0, 3) };
            Assert.AreEqual(4f, PolygonTriangulator.SignedArea(shape));
            CheckCovers(shape, PolygonTriangulator.TriangulatePolygon(shape), 4);
        }

        // An outline with a hole as the hole merging hands it over: the outer ring (clockwise) cut
        // open at (0, 5), a bridge 0.01 wide to the hole's anchor (4, 5), the hole walked the other
        // way round back to its anchor, and the bridge back. The hole stays empty.
        static Vector2[] BridgedSquare()
        {
            return new[]
            {
                P(0, 0), P(0, 4.99f), P(4, 4.99f), P(4, 4), P(6, 4), P(6, 6), P(4, 6), P(4, 5), P(0, 5),
                P(0, 10), P(10, 10), P(10, 0),
            };
        }

        [Test]
        public void ABridgedHoleIsLeftEmpty()
        {
            Vector2[] square = BridgedSquare();
            Splines.Near(-(100f - 4f - 4f * 0.01f), PolygonTriangulator.SignedArea(square), 1e-3f, "outer less hole and gap");
            int[] indices = PolygonTriangulator.TriangulatePolygon(square);
            CheckCovers(square, indices, square.Length - 2);
            for (int i = 0; i < indices.Length; i += 3)
            {
                Vector2 a = square[indices[i]], b = square[indices[i + 1]], c = square[indices[i + 2]];
                Vector2 centre = new Vector2((a.x + b.x + c.x) / 3f, (a.y + b.y + c.y) / 3f);
                Assert.IsFalse(centre.x > 4f && centre.x < 6f && centre.y > 4f && centre.y < 6f, "triangle " + i / 3 + " in the hole");
            }

            // A coast with a lake: every corner clipped, and the triangles cover the land only.
            Vector2[] coast = CoastWithLake(900, 200);
            int[] coastIndices = PolygonTriangulator.TriangulatePolygon(coast);
            Assert.AreEqual(3 * (coast.Length - 2), coastIndices.Length, "the coast's triangles");
            double land = 0;
            for (int i = 0; i < coastIndices.Length; i += 3)
                land -= TriangleArea(coast, coastIndices, i);
            double expected = System.Math.Abs(PolygonTriangulator.SignedArea(coast));
            Assert.IsTrue(System.Math.Abs(land - expected) < 1e-4 * expected, "land " + land + " of " + expected);
        }

        [Test]
        public void FewerThanThreePointsGiveNothing()
        {
            Assert.AreEqual(0, PolygonTriangulator.TriangulatePolygon(new Vector2[0]).Length);
            Assert.AreEqual(0, PolygonTriangulator.TriangulatePolygon(new[] { P(0, 0), P(1, 0) }).Length);
        }

        [Test]
        public void CollinearCornersAreNeverClipped()
        {
            // (1, 0) lies on the bottom edge: no triangle may have it as its middle corner with
            // zero area.
            Vector2[] shape = { P(0, 0), P(1, 0), P(2, 0), P(2, 2), P(0, 2) };
            int[] indices = PolygonTriangulator.TriangulatePolygon(shape);
            for (int i = 0; i < indices.Length; i += 3)
                Assert.IsTrue(TriangleArea(shape, indices, i) < 0f, "no degenerate triangle");
            Assert.IsFalse(PolygonTriangulator.IsEar(0, 1, 2, 5, new[] { 0, 1, 2, 3, 4 }, shape));
            Assert.IsTrue(PolygonTriangulator.InsideTriangle(P(0, 0), P(2, 0), P(0, 2), P(1, 0)), "an edge point is inside");
        }

        [Test]
        public void PolygonsThatAreNotSimpleTerminate()
        {
            var cases = new List<Vector2[]>
            {
                new[] { P(0, 0), P(2, 2), P(2, 0), P(0, 2) },                 // bow-tie
                new[] { P(0, 0), P(1, 0), P(1, 0), P(1, 1), P(0, 1) },        // duplicate point
                new[] { P(0, 0), P(1, 1), P(2, 2) },                          // all collinear
                new[] { P(0, 0), P(0, 0), P(0, 0), P(0, 0) },                 // one point repeated
            };
            foreach (Vector2[] polygon in cases)
            {
                int[] indices = PolygonTriangulator.TriangulatePolygon(polygon);
                Assert.AreEqual(0, indices.Length % 3, "whole triangles only");
                foreach (int index in indices)
                    Assert.IsTrue(index >= 0 && index < polygon.Length, "index in range");
            }
        }
    
        // Clipping from an array of all corners, scanning all of them for each candidate ear.
        static int[] ClipFromArray(Vector2[] points)
        {
            var result = new List<int>();
            int n = points.Length;
            if (n < 3)
                return result.ToArray();
            var order = new int[n];
            bool counterClockwise = PolygonTriangulator.SignedArea(points) > 0f;
            for (int k = 0; k < n; ++k)
                order[k] = counterClockwise ? k : n - 1 - k;
            int nv = n, budget = 2 * nv, v = nv - 1;
            while (nv > 2)
            {
                if (budget-- <= 0)
                    return result.ToArray();
                int u = v >= nv ? 0 : v;
                v = u + 1 >= nv ? 0 : u + 1;
                int w = v + 1 >= nv ? 0 : v + 1;
                if (PolygonTriangulator.IsEar(u, v, w, nv, order, points))
                {
                    result.Add(order[u]);
                    result.Add(order[v]);
                    result.Add(order[w]);
                    for (int k = v + 1; k < nv; ++k)
                        order[k - 1] = order[k];
                    --nv;
                    budget = 2 * nv;
                }
            }
            result.Reverse();
            return result.ToArray();
        }

        // A wobbly ring like a coastline: radius varying with the angle, rounded to 0.1.
        static Vector2[] Coast(int n, float radius, float wobble, int seed)
        {
            var random = new System.Random(seed);
            var ring = new Vector2[n];
            for (int i = 0; i < n; ++i)
            {
                double angle = -2.0 * System.Math.PI * i / n;
                double r = radius * (1.0 + wobble * (random.NextDouble() - 0.5));
                ring[i] = P((float)System.Math.Round(r * System.Math.Cos(angle), 1),
                            (float)System.Math.Round(r * System.Math.Sin(angle), 1));
            }
            return ring;
        }

        static Vector2[] RandomPoints(int n, int seed)
        {
            var random = new System.Random(seed);
            var ring = new Vector2[n];
            for (int i = 0; i < n; ++i)
                ring[i] = P(random.Next(0, 20), random.Next(0, 20));
            return ring;
        }

        // A comb: long thin teeth, so that many ears are slivers with corners just beside them.
        static Vector2[] Comb(int teeth)
        {
            var ring = new List<Vector2>();
            for (int t = 0; t < teeth; ++t)
            {
                ring.Add(P(2 * t, 0));
                ring.Add(P(2 * t, 100));
                ring.Add(P(2 * t + 1, 100));
                ring.Add(P(2 * t + 1, 0.001f));
            }
            ring.Add(P(2 * teeth, -1));
            ring.Add(P(0, -1));
            return ring.ToArray();
        }

        // A coast with a lake: the coast's ring (clockwise) and a smaller ring the other way round
        // inside it, joined at angle 0 by two bridge edges 0.01 apart.
        static Vector2[] CoastWithLake(int coastPoints, int lakePoints)
        {
            Vector2[] coast = Coast(coastPoints, 500f, 0.3f, 6);
            Vector2[] lake = Coast(lakePoints, 100f, 0.3f, 7);
            // Both anchors lie on the positive x axis; the coast comes to its anchor from above.
            var ring = new List<Vector2>();
            ring.Add(P(coast[0].x, coast[0].y + 0.01f));
            ring.Add(P(lake[0].x, lake[0].y + 0.01f));
            for (int i = lakePoints - 1; i >= 1; --i)
                ring.Add(lake[i]);
            ring.Add(lake[0]);
            for (int i = 0; i < coastPoints; ++i)
                ring.Add(coast[i]);
            return ring.ToArray();
        }

        // Points along the sides of a rectangle, many of them collinear.
        static Vector2[] DottedRectangle(int perSide)
        {
            var ring = new List<Vector2>();
            for (int i = 0; i < perSide; ++i)
                ring.Add(P(i, 0));
            for (int i = 0; i < perSide; ++i)
                ring.Add(P(perSide, i));
            for (int i = 0; i < perSide; ++i)
                ring.Add(P(perSide - i, perSide));
            for (int i = 0; i < perSide; ++i)
                ring.Add(P(0, perSide - i));
            return ring.ToArray();
        }

        [Test]
        public void TheRingClipsTheEarsOfAnArrayOfAllCorners()
        {
            var cases = new Dictionary<string, Vector2[]>
            {
                { "coast of 2,000 points", Coast(2000, 500f, 0.3f, 1) },
                { "rough coast of 700 points", Coast(700, 50f, 1.5f, 2) },
                { "small coast", Coast(12, 5f, 0.5f, 3) },
                { "comb", Comb(40) },
                { "coast with a bridged lake", CoastWithLake(900, 200) },
                { "dotted rectangle", DottedRectangle(30) },
                { "random crossing points", RandomPoints(300, 4) },
                { "few random points", RandomPoints(9, 5) },
                { "far from the origin", new[] { P(18000f, 18000f), P(18000.1f, 18000f), P(18000.1f, 18000.1f), P(18000f, 18000.1f), P(18000.05f, 18000.05f) } },
                { "with a point that is not a number", new[] { P(0, 0), P(4, 0), P(float.NaN, 1), P(4, 4), P(0, 4) } },
            };
            foreach (KeyValuePair<string, Vector2[]> entry in cases)
            {
                int[] expected = ClipFromArray(entry.Value);
                int[] found = PolygonTriangulator.TriangulatePolygon(entry.Value);
                Assert.AreEqual(string.Join(",", System.Array.ConvertAll(expected, k => k.ToString())),
                                string.Join(",", System.Array.ConvertAll(found, k => k.ToString())), entry.Key);
            }
        }
    }
}
