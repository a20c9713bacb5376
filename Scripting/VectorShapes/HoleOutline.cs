// A sub-path's world outline for hole merging, with its bounding box widened by a margin that
// covers the rounding of the even-odd crossing test: a point outside the widened box is outside
// the outline, so the polygon tests of sub-paths whose boxes miss each other can be skipped
// without changing their answer.
using OrvelEngine;

namespace OrvelVectorShapes
{
    sealed class HoleOutline
    {
        // Relative to the coordinates' size; far above the few float roundings of one crossing.
        const double kRelativeMargin = 1e-5;

        public readonly Vector2[] polygon;
        // False when a coordinate is not finite or the outline is too short to hold anything:
        // such outlines are always tested in full.
        readonly bool m_Bounded;
        // The box of the points, and the margin it is widened by.
        readonly double m_Left, m_Bottom, m_Right, m_Top, m_Margin;

        public HoleOutline(Vector2[] polygon)
        {
            this.polygon = polygon;
            if (polygon.Length < 3)
                return;
            double left = double.MaxValue, bottom = double.MaxValue, right = double.MinValue, top = double.MinValue;
            foreach (Vector2 p in polygon)
            {
                if (float.IsNaN(p.x) || float.IsInfinity(p.x) || float.IsNaN(p.y) || float.IsInfinity(p.y))
                    return;
                left = System.Math.Min(left, p.x);
                right = System.Math.Max(right, p.x);
                bottom = System.Math.Min(bottom, p.y);
                top = System.Math.Max(top, p.y);
            }
            double size = System.Math.Max(System.Math.Max(System.Math.Abs(left), System.Math.Abs(right)),
                                          System.Math.Max(System.Math.Abs(bottom), System.Math.Abs(top)));
            m_Margin = kRelativeMargin * (1.0 + size);
            m_Left = left;
            m_Right = right;
            m_Bottom = bottom;
            m_Top = top;
            m_Bounded = true;
        }

        /// Whether the widened boxes of the two outlines may share a point (always, when either
        /// has no box): an outline inside another, or inside one that holds a third, meets it.
        public bool Meets(HoleOutline other)
        {
            if (!m_Bounded || !other.m_Bounded)
                return true;
            double margin = m_Margin + other.m_Margin;
            return m_Left - margin <= other.m_Right && other.m_Left - margin <= m_Right && m_Bottom - margin <= other.m_Top &&
                   other.m_Bottom - margin <= m_Top;
        }

        /// Whether the inner outline's box lies in this one's widened box (always, when either has
        /// no box): when it does not, some point of inner lies outside this outline.
        public bool MayHold(HoleOutline inner)
        {
            if (!m_Bounded || !inner.m_Bounded)
                return true;
            return m_Left - m_Margin <= inner.m_Left && inner.m_Right <= m_Right + m_Margin && m_Bottom - m_Margin <= inner.m_Bottom &&
                   inner.m_Top <= m_Top + m_Margin;
        }
    }
}
