// Ear clipping: winding, index mapping, concave and degenerate polygons.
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
    }
}
