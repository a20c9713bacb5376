// One control point of an outline: its position and the ends of its two handles, in the shape's
// local x and y.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class OutlinePoint
    {
        public Vector2 position;
        public Vector2 inHandlePoint;
        public Vector2 outHandlePoint;

        public OutlinePoint(Vector2 position, Vector2 inHandlePoint, Vector2 outHandlePoint)
        {
            this.position = position;
            this.inHandlePoint = inHandlePoint;
            this.outHandlePoint = outHandlePoint;
        }

        /// The point mirrored vertically inside the rectangle.
        public static Vector2 MirrorY(Vector2 p, Rect r)
        {
            return new Vector2(p.x, r.y + r.height - (p.y - r.y));
        }

        /// Moves the position and both handle points by -d.
        public void Shift(Vector2 d)
        {
            position -= d;
            inHandlePoint -= d;
            outHandlePoint -= d;
        }

        /// Scales the position and both handle points by s about c.
        public void ScaleAbout(Vector2 c, float s)
        {
            position = (position - c) * s + c;
            inHandlePoint = (inHandlePoint - c) * s + c;
            outHandlePoint = (outHandlePoint - c) * s + c;
        }
    }
}
