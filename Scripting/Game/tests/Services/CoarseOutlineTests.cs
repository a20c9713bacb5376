// Coarse outlines of a part with a hole bridged into its ring, as the map's fills are written: at
// every stride the bridge keeps its corners, the coarse ring triangulates whole, the hole stays
// empty and the fill beside the bridge stays filled; an outline without bridges is every k-th
// point alone.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace GameTests
{
    public class CoarseOutlineTests
    {
        const float Gap = 0.01f;

        // The points of a square's sides from (x, y), `step` apart, in the order the corners run.
        static void Square(List<Vector2> into, float x, float y, float side, float step, bool clockwise)
        {
            Vector2[] corners = clockwise
                ? new[] { new Vector2(x, y), new Vector2(x, y + side), new Vector2(x + side, y + side), new Vector2(x + side, y) }
                : new[] { new Vector2(x, y), new Vector2(x + side, y), new Vector2(x + side, y + side), new Vector2(x, y + side) };
            int perSide = Mathf.RoundToInt(side / step);
            for (int c = 0; c < 4; ++c)
                for (int k = 0; k < perSide; ++k)
                    into.Add(Vector2.Lerp(corners[c], corners[(c + 1) % 4], (float)k / perSide));
        }

        static List<Vector2> From(List<Vector2> ring, Vector2 start)
        {
            int at = ring.IndexOf(start);
            var turned = new List<Vector2>();
            for (int k = 0; k < ring.Count; ++k)
                turned.Add(ring[(at + k) % ring.Count]);
            return turned;
        }

        // The square 0..10 (clockwise, a point a unit) with the hole 4..6 (a point every half
        // unit) bridged in from (0, 5) to (4, 5), the way out moved a gap to the fill's side.
        static ShapeSplinePoint[] BridgedRing()
        {
            var outer = new List<Vector2>();
            var hole = new List<Vector2>();
            Square(outer, 0f, 0f, 10f, 1f, true);
            Square(hole, 4f, 4f, 2f, 0.5f, false);
            outer = From(outer, new Vector2(0f, 5f));
            hole = From(hole, new Vector2(4f, 5f));
            var ring = new List<Vector2> { new Vector2(0f, 5f - Gap), new Vector2(4f, 5f - Gap) };
            ring.AddRange(hole.GetRange(1, hole.Count - 1));
            ring.Add(hole[0]);
            ring.AddRange(outer);
            return Points(ring);
        }

        static ShapeSplinePoint[] Points(List<Vector2> ring)
        {
            var points = new ShapeSplinePoint[ring.Count];
            for (int i = 0; i < ring.Count; ++i)
                points[i] = new ShapeSplinePoint { position = new Vector3(ring[i].x, ring[i].y, 0f) };
            return points;
        }

        static Vector2[] Positions(ShapeSplinePoint[] points)
        {
            var ring = new Vector2[points.Length];
            for (int i = 0; i < points.Length; ++i)
                ring[i] = new Vector2(points[i].position.x, points[i].position.y);
            return ring;
        }

        static bool Covered(Vector2[] ring, int[] triangles, Vector2 p)
        {
            for (int t = 0; t < triangles.Length; t += 3)
            {
                Vector2 a = ring[triangles[t]], b = ring[triangles[t + 1]], c = ring[triangles[t + 2]];
                if (PolygonTriangulator.InsideTriangle(a, b, c, p) || PolygonTriangulator.InsideTriangle(a, c, b, p))
                    return true;
            }
            return false;
        }

        [Test]
        public void ACoarseBridgedRingKeepsItsBridgeAndItsHole()
        {
            ShapeSplinePoint[] whole = BridgedRing();
            bool[] corners = CoarseOutline.BridgeCorners(whole);
            Assert.IsNotNull(corners, "the bridge is found");
            var marked = new List<int>();
            for (int i = 0; i < corners.Length; ++i)
                if (corners[i])
                    marked.Add(i);
            // The way out (0, 1) and, after the hole's other 15 points, the way back (17, 18).
            Assert.AreEqual("0,1,17,18", string.Join(",", marked.ConvertAll(i => i.ToString()).ToArray()));

            // Beside the bridge, a tenth off either edge; by the hole's corner; far off.
            Vector2[] filled = { new Vector2(2f, 4.9f), new Vector2(2f, 5.1f), new Vector2(3.9f, 4.9f), new Vector2(8f, 5f) };
            // In the hole, between the bridge's edges, outside.
            Vector2[] empty = { new Vector2(4.5f, 5f), new Vector2(2f, 4.995f), new Vector2(10.5f, 5f) };
            foreach (int stride in new[] { 1, 2, 4, 8 })
            {
                ShapeSplinePoint[] coarse = CoarseOutline.EveryKth(whole, stride, corners);
                Vector2[] ring = Positions(coarse);
                foreach (int corner in marked)
                    Assert.IsTrue(System.Array.IndexOf(coarse, whole[corner]) >= 0, "stride " + stride + " keeps corner " + corner);
                int[] triangles = PolygonTriangulator.TriangulatePolygon(ring);
                Assert.AreEqual(3 * (ring.Length - 2), triangles.Length, "stride " + stride + " triangulates whole");
                foreach (Vector2 p in filled)
                    Assert.IsTrue(Covered(ring, triangles, p), "stride " + stride + " fills " + p);
                foreach (Vector2 p in empty)
                    Assert.IsFalse(Covered(ring, triangles, p), "stride " + stride + " leaves " + p + " empty");
            }
        }

        [Test]
        public void AnOutlineWithoutBridgesIsEveryKthPoint()
        {
            var square = new List<Vector2>();
            Square(square, 0f, 0f, 10f, 0.5f, true);
            // A narrow inlet from (0, 5), its two shores a tenth apart, is no bridge.
            square.InsertRange(11, new[] { new Vector2(3f, 5f), new Vector2(3f, 5.1f), new Vector2(0f, 5.1f) });
            ShapeSplinePoint[] whole = Points(square);
            Assert.IsNull(CoarseOutline.BridgeCorners(whole));
            foreach (int stride in new[] { 1, 3, 8 })
            {
                ShapeSplinePoint[] coarse = CoarseOutline.EveryKth(whole, stride, null);
                Assert.AreEqual(whole.Length / stride, coarse.Length, "stride " + stride);
                for (int i = 0; i < coarse.Length; ++i)
                    Assert.IsTrue(coarse[i] == whole[i * stride], "stride " + stride + " point " + i);
            }
        }
    }
}
