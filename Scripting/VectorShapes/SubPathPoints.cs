// The points the path reader adds to the shape of the sub-path it is reading, held here and handed
// to the shape in one piece (Commit): added one by one, each point would rebuild the shape's point
// array, so a sub-path of n points cost n^2 (80,000 points took seconds). The handles and flags
// the reader sets go to the held points as they would to the shape's, and the shape is read by
// nothing else before the commit, so the shape ends with the same points as when each was added
// at once.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    sealed class SubPathPoints
    {
        VectorShape m_Shape;
        // The shape's own points, before the held ones.
        int m_Committed;
        readonly List<ShapeSplinePoint> m_Held = new List<ShapeSplinePoint>();

        /// The points of the shape, held ones included.
        public int Count(VectorShape shape)
        {
            return shape == m_Shape ? m_Committed + m_Held.Count : shape.GetPointCount();
        }

        /// The point at the index of the shape (wrapped into the ring), held or in the spline.
        public ShapeSplinePoint Point(VectorShape shape, int index)
        {
            int count = Count(shape);
            int i = ShapeSpline.WrapIndex(index, count);
            if (shape == m_Shape && i >= m_Committed)
                return m_Held[i - m_Committed];
            return shape.spline.points[i];
        }

        /// AddPoint of the shape with a zero out handle, width 1 and natural off: held when it
        /// goes after the last point, inserted at once (after the held ones) otherwise.
        public void Add(VectorShape shape, int index, Vector3 position, Vector3 inCtrl)
        {
            if (shape != m_Shape)
            {
                Commit();
                m_Shape = shape;
                m_Committed = shape.GetPointCount();
            }
            if (index == m_Committed + m_Held.Count)
            {
                m_Held.Add(new ShapeSplinePoint(position, inCtrl, Vector3.zero, 1f, false));
                return;
            }
            Commit();
            shape.AddPoint(index, position, inCtrl, Vector3.zero, 1f, false);
        }

        /// Hands the held points to their shape.
        public void Commit()
        {
            if (m_Shape != null && m_Held.Count > 0)
                m_Shape.AppendPoints(m_Held);
            m_Held.Clear();
            m_Shape = null;
        }
    }
}
