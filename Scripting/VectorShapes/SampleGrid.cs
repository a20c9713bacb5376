// The curve samples of a hole merge's outer shape in a uniform grid, so that the closest pair of
// samples between the outer and a hole is found by looking at the cells near the hole's samples
// instead of at every sample of the outer. The pair found, and its distance, are those of the
// search over every pair: distances are the same float computation, cells are passed over only
// when even their nearest corner is further than the best pair so far, and ties go to the pair
// the search over every pair meets first.
using OrvelEngine;

namespace OrvelVectorShapes
{
    sealed class SampleGrid
    {
        // A cell is passed over when its lower bound, less this share, still exceeds the best.
        const double kBoundShare = 1e-5;
        // The cells of a bounded search, per sample looked for, beyond which each sample is
        // looked for on its own.
        const int kWindowCellsPerSample = 16;

        readonly Vector3[] m_Samples;
        readonly double m_Left, m_Bottom, m_CellSize;
        readonly int m_Columns, m_Rows;
        // The samples of cell c are m_Order[m_Starts[c]] .. m_Order[m_Starts[c + 1] - 1], in
        // ascending order; each cell's box bounds its samples.
        readonly int[] m_Starts, m_Order;
        readonly double[] m_CellLeft, m_CellBottom, m_CellRight, m_CellTop;

        SampleGrid(Vector3[] samples, double left, double bottom, double right, double top)
        {
            m_Samples = samples;
            m_Left = left;
            m_Bottom = bottom;
            int n = samples.Length;
            double width = right - left, height = top - bottom;
            double area = width * height;
            // About one sample a cell, and at most n + 1 cells along either side.
            double size = System.Math.Max(System.Math.Sqrt(area / n), System.Math.Max(width, height) / n);
            if (!(size > 0.0))
                size = 1.0;
            m_CellSize = size;
            m_Columns = (int)System.Math.Floor(width / size) + 1;
            m_Rows = (int)System.Math.Floor(height / size) + 1;
            int cells = m_Columns * m_Rows;
            var cellOf = new int[n];
            m_Starts = new int[cells + 1];
            m_CellLeft = new double[cells];
            m_CellBottom = new double[cells];
            m_CellRight = new double[cells];
            m_CellTop = new double[cells];
            for (int i = 0; i < n; ++i)
            {
                double x = samples[i].x, y = samples[i].y;
                int c = Cell(Column(x), Row(y));
                cellOf[i] = c;
                if (m_Starts[c + 1]++ == 0)
                {
                    m_CellLeft[c] = m_CellRight[c] = x;
                    m_CellBottom[c] = m_CellTop[c] = y;
                    continue;
                }
                if (x < m_CellLeft[c])
                    m_CellLeft[c] = x;
                else if (x > m_CellRight[c])
                    m_CellRight[c] = x;
                if (y < m_CellBottom[c])
                    m_CellBottom[c] = y;
                else if (y > m_CellTop[c])
                    m_CellTop[c] = y;
            }
            for (int c = 0; c < cells; ++c)
                m_Starts[c + 1] += m_Starts[c];
            // Filled from the back of each cell's run, so that the runs keep ascending order.
            m_Order = new int[n];
            var ends = new int[cells];
            System.Array.Copy(m_Starts, 1, ends, 0, cells);
            for (int i = n - 1; i >= 0; --i)
                m_Order[--ends[cellOf[i]]] = i;
        }

        /// The grid of the samples, or null when there are none or one of them is not finite (the
        /// search over every pair then stands).
        public static SampleGrid Of(Vector3[] samples)
        {
            if (samples.Length == 0 || !AllFinite(samples))
                return null;
            double left = double.MaxValue, bottom = double.MaxValue, right = double.MinValue, top = double.MinValue;
            foreach (Vector3 p in samples)
            {
                left = System.Math.Min(left, p.x);
                right = System.Math.Max(right, p.x);
                bottom = System.Math.Min(bottom, p.y);
                top = System.Math.Max(top, p.y);
            }
            return new SampleGrid(samples, left, bottom, right, top);
        }

        /// Whether every sample's x and y are finite.
        public static bool AllFinite(Vector3[] samples)
        {
            foreach (Vector3 p in samples)
            {
                if (float.IsNaN(p.x) || float.IsInfinity(p.x) || float.IsNaN(p.y) || float.IsInfinity(p.y))
                    return false;
            }
            return true;
        }

        /// The closest pair between the grid's samples (index i) and the others (index j): where
        /// (distance, i, j) is least, i before j among equal distances. Pairs at best distance or
        /// further are passed over: false when no pair is closer than best. The others' samples
        /// are finite.
        public bool FindClosest(Vector3[] others, float best, out int closestI, out int closestJ, out float distance)
        {
            closestI = -1;
            closestJ = -1;
            distance = best;
            if (!float.IsInfinity(best) && !float.IsNaN(best) && FindClosestWithin(others, ref closestI, ref closestJ, ref distance))
                return closestI >= 0;
            for (int j = 0; j < others.Length; ++j)
            {
                Vector3 q = others[j];
                int column = Column(q.x), row = Row(q.y);
                int reach = System.Math.Max(System.Math.Max(column, m_Columns - 1 - column), System.Math.Max(row, m_Rows - 1 - row));
                for (int ring = 0; ring <= reach; ++ring)
                {
                    // Every sample of a cell `ring` cells away lies at least ring - 1 cells off.
                    if (ring > 1 && (ring - 1) * m_CellSize * (1.0 - kBoundShare) > distance)
                        break;
                    for (int r = row - ring; r <= row + ring; ++r)
                    {
                        if (r < 0 || r >= m_Rows)
                            continue;
                        bool edgeRow = r == row - ring || r == row + ring;
                        int step = edgeRow || ring == 0 ? 1 : 2 * ring;
                        for (int c = column - ring; c <= column + ring; c += step)
                        {
                            if (c >= 0 && c < m_Columns)
                                Visit(Cell(c, r), q, j, ref closestI, ref closestJ, ref distance);
                        }
                    }
                }
            }
            return closestI >= 0;
        }

        // With a finite bound only the cells within it of the others' box can hold a closer pair;
        // false, having looked at none, when they are many more than the cells around each of the
        // others (the search about each of them then stands).
        bool FindClosestWithin(Vector3[] others, ref int closestI, ref int closestJ, ref float distance)
        {
            double left = double.MaxValue, bottom = double.MaxValue, right = double.MinValue, top = double.MinValue;
            foreach (Vector3 q in others)
            {
                left = System.Math.Min(left, q.x);
                right = System.Math.Max(right, q.x);
                bottom = System.Math.Min(bottom, q.y);
                top = System.Math.Max(top, q.y);
            }
            double reach = distance * (1.0 + kBoundShare);
            int firstColumn = Column(left - reach), lastColumn = Column(right + reach);
            int firstRow = Row(bottom - reach), lastRow = Row(top + reach);
            if ((double)(lastColumn - firstColumn + 1) * (lastRow - firstRow + 1) > kWindowCellsPerSample * others.Length)
                return false;
            for (int r = firstRow; r <= lastRow; ++r)
            {
                for (int c = firstColumn; c <= lastColumn; ++c)
                {
                    int cell = Cell(c, r);
                    if (m_Starts[cell] == m_Starts[cell + 1] || BoxGap(cell, left, bottom, right, top) * (1.0 - kBoundShare) > distance)
                        continue;
                    for (int j = 0; j < others.Length; ++j)
                        Visit(cell, others[j], j, ref closestI, ref closestJ, ref distance);
                }
            }
            return true;
        }

        // The least distance between the cell's box and the given one.
        double BoxGap(int cell, double left, double bottom, double right, double top)
        {
            double dx = System.Math.Max(0.0, System.Math.Max(m_CellLeft[cell] - right, left - m_CellRight[cell]));
            double dy = System.Math.Max(0.0, System.Math.Max(m_CellBottom[cell] - top, bottom - m_CellTop[cell]));
            return System.Math.Sqrt(dx * dx + dy * dy);
        }

        void Visit(int cell, Vector3 q, int j, ref int closestI, ref int closestJ, ref float distance)
        {
            int start = m_Starts[cell], end = m_Starts[cell + 1];
            if (start == end)
                return;
            double dx = System.Math.Max(0.0, System.Math.Max(m_CellLeft[cell] - q.x, q.x - m_CellRight[cell]));
            double dy = System.Math.Max(0.0, System.Math.Max(m_CellBottom[cell] - q.y, q.y - m_CellTop[cell]));
            if (System.Math.Sqrt(dx * dx + dy * dy) * (1.0 - kBoundShare) > distance)
                return;
            for (int k = start; k < end; ++k)
            {
                int i = m_Order[k];
                float d = HoleMerger.Distance2D(m_Samples[i], q);
                if (d < distance || (d == distance && closestI >= 0 && (i < closestI || (i == closestI && j < closestJ))))
                {
                    distance = d;
                    closestI = i;
                    closestJ = j;
                }
            }
        }

        int Column(double x)
        {
            return Clamp(System.Math.Floor((x - m_Left) / m_CellSize), m_Columns);
        }

        int Row(double y)
        {
            return Clamp(System.Math.Floor((y - m_Bottom) / m_CellSize), m_Rows);
        }

        static int Clamp(double value, int count)
        {
            return !(value >= 0.0) ? 0 : value >= count ? count - 1 : (int)value;
        }

        int Cell(int column, int row)
        {
            return row * m_Columns + column;
        }
    }
}
