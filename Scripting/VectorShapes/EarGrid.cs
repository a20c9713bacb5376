// The corners still in play of an ear-clipping run, bucketed by position in a uniform grid, so
// that the test whether a candidate ear holds a corner looks only at the corners near it instead
// of at every corner of the polygon. It answers exactly as the scan over all corners does: the
// cells searched cover the ear's bounds with a margin, and an ear too thin for that margin to be
// safe against rounding is checked against every corner in play.
using System;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public sealed class EarGrid
    {
        // A margin around an ear's bounds of this share of its longest edge (plus the absolute one)
        // is far wider than any rounding in the corner test of an ear that is not thinner than
        // kThinShare: its cross product below kThinShare times the longest edge squared.
        const float kMarginShare = 0.25f;
        const float kAbsoluteMargin = 0.001f;
        const float kThinShare = 0.0001f;

        readonly Vector2[] points;
        readonly int[] order;
        // The ring of corners in play, by slot of order.
        readonly int[] next;
        readonly bool[] removed;
        // Slots by cell: the first slot of each cell and the next slot of the same cell.
        readonly int[] cellFirst;
        readonly int[] cellNext;
        readonly int columns;
        readonly int rows;
        readonly float minX;
        readonly float minY;
        readonly float cellWidth;
        readonly float cellHeight;
        int remaining;

        public EarGrid(Vector2[] points, int[] order)
        {
            this.points = points;
            this.order = order;
            int n = order.Length;
            remaining = n;
            next = new int[n];
            removed = new bool[n];
            cellNext = new int[n];
            for (int k = 0; k < n; ++k)
                next[k] = k + 1 < n ? k + 1 : 0;

            float maxX = float.MinValue, maxY = float.MinValue;
            minX = float.MaxValue;
            minY = float.MaxValue;
            foreach (Vector2 p in points)
            {
                minX = Math.Min(minX, p.x);
                minY = Math.Min(minY, p.y);
                maxX = Math.Max(maxX, p.x);
                maxY = Math.Max(maxY, p.y);
            }
            // About one corner a cell; one cell for bounds that are not finite.
            bool finite = !float.IsNaN(maxX - minX) && !float.IsInfinity(maxX - minX) && !float.IsNaN(maxY - minY) &&
                          !float.IsInfinity(maxY - minY);
            int side = finite ? Math.Max(1, (int)Math.Sqrt(n)) : 1;
            columns = side;
            rows = side;
            cellWidth = Math.Max((maxX - minX) / columns, float.Epsilon);
            cellHeight = Math.Max((maxY - minY) / rows, float.Epsilon);
            cellFirst = new int[columns * rows];
            for (int c = 0; c < cellFirst.Length; ++c)
                cellFirst[c] = -1;
            for (int k = n - 1; k >= 0; --k)
            {
                int cell = Row(points[order[k]].y) * columns + Column(points[order[k]].x);
                cellNext[k] = cellFirst[cell];
                cellFirst[cell] = k;
            }
        }

        public int Remaining
        {
            get { return remaining; }
        }

        /// The slot after the slot in the ring of corners in play.
        public int Next(int slot)
        {
            return next[slot];
        }

        /// Takes the slot after `slot` out of play.
        public void RemoveNext(int slot)
        {
            int gone = next[slot];
            next[slot] = next[gone];
            removed[gone] = true;
            --remaining;
        }

        int Column(float x)
        {
            int c = (int)((x - minX) / cellWidth);
            return c < 0 ? 0 : (c >= columns ? columns - 1 : c);
        }

        int Row(float y)
        {
            int r = (int)((y - minY) / cellHeight);
            return r < 0 ? 0 : (r >= rows ? rows - 1 : r);
        }

        /// Whether the corners of slots u, v and w (consecutive in play) form an ear:
        /// PolygonTriangulator.IsEar over the corners in play.
        public bool IsEar(int u, int v, int w, float smallestCross)
        {
            Vector2 a = points[order[u]];
            Vector2 b = points[order[v]];
            Vector2 c = points[order[w]];
            float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (cross < smallestCross)
                return false;
            float longest = Math.Max(SqrDistance(b, a), Math.Max(SqrDistance(c, b), SqrDistance(a, c)));
            if (cross < kThinShare * longest)
                return !AnyInside(u, v, w, a, b, c);
            float margin = kMarginShare * (float)Math.Sqrt(longest) + kAbsoluteMargin;
            int firstColumn = Column(Math.Min(a.x, Math.Min(b.x, c.x)) - margin);
            int lastColumn = Column(Math.Max(a.x, Math.Max(b.x, c.x)) + margin);
            int firstRow = Row(Math.Min(a.y, Math.Min(b.y, c.y)) - margin);
            int lastRow = Row(Math.Max(a.y, Math.Max(b.y, c.y)) + margin);
            for (int row = firstRow; row <= lastRow; ++row)
            {
                for (int column = firstColumn; column <= lastColumn; ++column)
                {
                    for (int k = cellFirst[row * columns + column]; k >= 0; k = cellNext[k])
                    {
                        if (removed[k] || k == u || k == v || k == w)
                            continue;
                        // PolygonTriangulator.InsideTriangle(a, b, c, p), written out: this runs
                        // for every corner near every candidate.
                        Vector2 p = points[order[k]];
                        if ((c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x) >= 0f &&
                            (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x) >= 0f &&
                            (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= 0f)
                            return false;
                    }
                }
            }
            return true;
        }

        // (p - q).sqrMagnitude, to the bit.
        static float SqrDistance(Vector2 p, Vector2 q)
        {
            float x = p.x - q.x, y = p.y - q.y;
            return (float)((double)x * x + (double)y * y);
        }

        // Any corner in play other than the three inside the triangle.
        bool AnyInside(int u, int v, int w, Vector2 a, Vector2 b, Vector2 c)
        {
            int k = w;
            for (int left = remaining - 3; left > 0; --left)
            {
                k = next[k];
                if (PolygonTriangulator.InsideTriangle(a, b, c, points[order[k]]))
                    return true;
            }
            return false;
        }
    }
}
