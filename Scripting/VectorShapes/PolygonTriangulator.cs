// Ear clipping of a simple polygon into triangle indices. A scriptable object so that a
// triangulator can be stored as an asset and swapped; the algorithm itself is static and needs
// no engine.
using System.Collections.Generic;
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
        // fruitless tries with the triangles found so far.
        public static int[] TriangulatePolygon(Vector2[] points)
        {
            var result = new List<int>();
            int n = points.Length;
            if (n < 3)
                return result.ToArray();

            var order = new int[n];
            bool counterClockwise = SignedArea(points) > 0f;
            for (int k = 0; k < n; ++k)
                order[k] = counterClockwise ? k : n - 1 - k;

            int nv = n;
            int budget = 2 * nv;
            int v = nv - 1;
            while (nv > 2)
            {
                if (budget <= 0)
                    return result.ToArray();
                --budget;

                int u = v;
                if (u >= nv)
                    u = 0;
                v = u + 1;
                if (v >= nv)
                    v = 0;
                int w = v + 1;
                if (w >= nv)
                    w = 0;

                if (IsEar(u, v, w, nv, order, points))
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
