// A flat snapshot of one shape's control points (local x and y, z dropped) with the rectangle
// that bounds their positions; it moves and scales without touching the shape.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ShapeOutline
    {
        public List<OutlinePoint> points = new List<OutlinePoint>();
        public Rect bounds;

        public ShapeOutline(VectorShape shape)
        {
            int count = shape != null ? shape.GetPointCount() : 0;
            for (int i = 0; i < count; ++i)
            {
                Vector3 p = shape.GetPointPosition(i);
                if (i == 0)
                    bounds = new Rect(p.x, p.y, 0f, 0f);
                else
                    bounds = Include(bounds, p.x, p.y);
                Vector3 inPoint = shape.GetInCtrlPosition(i), outPoint = shape.GetOutCtrlPosition(i);
                points.Add(new OutlinePoint(new Vector2(p.x, p.y), new Vector2(inPoint.x, inPoint.y), new Vector2(outPoint.x, outPoint.y)));
            }
        }

        // The rectangle grown to hold (x, y): a smaller minimum moves the edge and keeps the far
        // one, a larger maximum widens it.
        internal static Rect Include(Rect r, float x, float y)
        {
            if (x < r.x)
                r.xMin = x;
            if (r.x + r.width < x)
                r.width = x - r.x;
            if (y < r.y)
                r.yMin = y;
            if (r.y + r.height < y)
                r.height = y - r.y;
            return r;
        }

        // The rectangle's height and width times s, about its centre.
        internal static Rect ScaledAboutCentre(Rect r, float s)
        {
            Vector2 c = r.center;
            r.height *= s;
            r.width *= s;
            r.center = c;
            return r;
        }

        public Rect GetBounds()
        {
            return bounds;
        }

        public Vector2 GetCenter()
        {
            return bounds.center;
        }

        /// Moves the outline so that the centre of its bounds is c.
        public void SetCenter(Vector2 c)
        {
            Vector2 centre = bounds.center;
            // Exact: the engine's == takes centres 1e-5 apart as one, and such a move is kept.
            if (centre.Equals(c))
                return;
            Vector2 d = centre - c;
            bounds.center = c;
            foreach (OutlinePoint point in points)
                point.Shift(d);
        }

        /// Scales the outline about the centre of its bounds.
        public void Scale(float s)
        {
            if (Mathf.Approximately(s, 1f))
                return;
            Vector2 c = bounds.center;
            bounds = ScaledAboutCentre(bounds, s);
            foreach (OutlinePoint point in points)
                point.ScaleAbout(c, s);
        }
    }
}
