// Ear clipping of a simple polygon into triangle indices. A scriptable object so that a
// triangulator can be stored as an asset and swapped; the algorithm itself is static and needs
// no engine.
using System;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class PolygonTriangulator : ScriptableObject, IPolygonTriangulator
    {
        // The smallest normal single-precision value: a corner whose cross product is below it is
        // reflex or degenerate and never an ear.
        const float kSmallestNormal = 1.1754944e-38f;

        public int[] Triangulate(Vector2[] points)
        {
            return TriangulatePolygon(points);
        }

        // Three indices into points per triangle. A polygon that is not simple ends after 2·nv
        // fruitless tries with the triangles found so far. The corners in play are walked as a
        // ring and found near a candidate ear through a grid (EarGrid): the same ears in the same
        // order as clipping from an array of all corners, without its cost of a scan of every
        // corner per candidate and a shift of the array per ear.
        public static int[] TriangulatePolygon(Vector2[] points)
        {
            int n = points.Length;
            if (n < 3)
                return new int[0];

            var order = new int[n];
            bool counterClockwise = SignedArea(points) > 0f;
            for (int k = 0; k < n; ++k)
                order[k] = counterClockwise ? k : n - 1 - k;

            var ring = new EarGrid(points, order);
            var result = new int[3 * (n - 2)];
            int count = 0;
            int budget = 2 * n;
            // The walk starts at the last corner: its first candidate is (last, first, second).
            int u = n - 1;
            while (ring.Remaining > 2)
            {
                if (budget <= 0)
                    return Prefix(result, count);
                --budget;

                int v = ring.Next(u);
                int w = ring.Next(v);
                if (ring.IsEar(u, v, w, kSmallestNormal))
                {
                    result[count++] = order[u];
                    result[count++] = order[v];
                    result[count++] = order[w];
                    ring.RemoveNext(u);
                    budget = 2 * ring.Remaining;
                    u = w;
                }
                else
                {
                    u = v;
                }
            }
            Array.Reverse(result, 0, count);
            return Prefix(result, count);
        }

        static int[] Prefix(int[] values, int count)
        {
            if (count == values.Length)
                return values;
            var prefix = new int[count];
            Array.Copy(values, prefix, count);
            return prefix;
        }

        public static float SignedArea(Vector2[] points)
        {
            int n = points.Length;
            float area = 0f;
            for (int p = n - 1, q = 0; q < n; p = q++)
                area += points[p].x * points[q].y - points[q].x * points[p].y;
            return area * 0.5f;
        }

        public static bool IsEar(int u, int v, int w, int n, int[] order, Vector2[] points)
        {
            Vector2 a = points[order[u]];
            Vector2 b = points[order[v]];
            Vector2 c = points[order[w]];
            float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (cross < kSmallestNormal)
                return false;
            for (int k = 0; k < n; ++k)
            {
                if (k == u || k == v || k == w)
                    continue;
                if (InsideTriangle(a, b, c, points[order[k]]))
                    return false;
            }
            return true;
        }

        // Points on an edge count as inside.
        public static bool InsideTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p)
        {
            float c1 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
            float c2 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
            float c3 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            return c1 >= 0f && c2 >= 0f && c3 >= 0f;
        }
    }
}
