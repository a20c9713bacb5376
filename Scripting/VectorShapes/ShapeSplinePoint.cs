// One control point of a shape spline: a position, two handles relative to it, an outline width
// factor and whether the two handles mirror each other.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ShapeSplinePoint
    {
        public Vector3 position;
        public Vector3 inCtrl;
        public Vector3 outCtrl;
        public float width;
        public bool natural;

        public ShapeSplinePoint(Vector3 position, Vector3 inCtrl, Vector3 outCtrl, float width, bool natural)
        {
            this.position = position;
            this.inCtrl = inCtrl;
            this.outCtrl = outCtrl;
            this.width = width;
            this.natural = natural;
        }

        public ShapeSplinePoint Clone()
        {
            return new ShapeSplinePoint(position, inCtrl, outCtrl, width, natural);
        }
    }
}
