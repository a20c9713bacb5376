// One mesh vertex of a shape build together with the spline sample it was made from.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public struct SplineVertex
    {
        public Vector3 position;
        public Vector2 uv;
        public Vector2 uv2;
        public Color color;
        /// Spline parameter of the sample, in [0, 1].
        public float t;
    }
}
