// Ear clipping: winding, index mapping, concave and degenerate polygons, and the same triangles
// as clipping from an array of every corner on large, thin, collinear and self-crossing outlines.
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
