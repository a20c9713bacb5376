// One control point of a shape spline: a position, two handles relative to it, an outline width
// factor and whether the two handles mirror each other. A loaded point that names only its
// position is a corner with full width.
using System;
using OrvelEngine;

namespace OrvelVectorShapes
{
    [Serializable]
    public class ShapeSplinePoint
    {
        public Vector3 position;
        public Vector3 inCtrl;
        public Vector3 outCtrl;
        public float width = 1f;
        public bool natural;

        public ShapeSplinePoint()
        {
        }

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
