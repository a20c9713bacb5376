// The shape's corner geometry and wrapping helpers, which need no engine.
using System;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class VectorShapeGeometryTests
    {
        [Test]
        public void ParallelOffsetLinesGiveTheirSecondPoint()
        {
            Vector3 p2 = new Vector3(1f, 0f, 7f);
            Vector3 result = VectorShape.IntersectOffsetLines(Splines.V(0, 0), p2, Splines.V(0, 1), Splines.V(1, 1));
            Assert.AreEqual(p2, result, "p2 unchanged, its z included");
        }

        [Test]
        public void CrossingLinesMeetInThePlane()
        {
            Vector3 meet = VectorShape.IntersectOffsetLines(new Vector3(0f, 0f, 3f), Splines.V(2, 2), Splines.V(0, 2), Splines.V(2, 0));
            Splines.Near(Splines.V(1, 1), meet, 1e-6f, "diagonals of the square meet at its centre, z 0");
        }

        [Test]
        public void ARightAngleCornerIsOffsetByTheDiagonal()
        {
            float[] distances = { 0.5f, 1f, 3f };
            foreach (float d in distances)
            {
                Vector3 offset = VectorShape.GetCornerOffset(Splines.V(0, 0), Splines.V(10, 0), Splines.V(10, 10), d);
                Splines.Near(d * Mathf.Sqrt(2f), offset.magnitude, 1e-4f, "corner offset length at distance " + d);
                Splines.Near(0f, offset.z, 0f, "offset in the plane");
            }
            Vector3 turned = VectorShape.GetCornerOffset(Splines.V(0, 0), Splines.V(10, 0), Splines.V(10, 10), 1f);
            Splines.Near(new Vector3(1f, -1f, 0f), turned, 1e-4f, "the edges moved to the right of travel meet outside a left turn");
        }

        [Test]
        public void SampleIndicesWrapPastTheRepeatedEntry()
        {
            int[,] cases = { { -1, 10, 8 }, { 10, 10, 1 }, { 0, 10, 0 }, { 9, 10, 9 }, { 5, 10, 5 } };
            for (int k = 0; k < cases.GetLength(0); ++k)
                Assert.AreEqual(cases[k, 2], VectorShape.WrapSampleIndex(cases[k, 0], cases[k, 1]), "WrapSampleIndex(" + cases[k, 0] + ")");
        }

        [Test]
        public void DirectionAnglesRunClockwiseFromUp()
        {
            float h = Mathf.Sqrt(0.5f);
            float[,] cases = { { 0f, 1f, 0f }, { 1f, 0f, 90f }, { 0f, -1f, 180f }, { -1f, 0f, 270f }, { -h, h, 315f }, { h, h, 45f } };
            for (int k = 0; k < cases.GetLength(0); ++k)
                Splines.Near(cases[k, 2], VectorShape.GetDirectionAngle(cases[k, 0], cases[k, 1]), 1e-3f,
                             "angle of (" + cases[k, 0] + ", " + cases[k, 1] + ")");
            Splines.Near(90f, VectorShape.GetDirectionAngle(float.NaN, 0f), 1e-3f, "NaN x counts as the right half");
        }

        [Test]
        public void WrapsAreModularForNegativeValues()
        {
            Assert.AreEqual(3, VectorShape.WrapInt(-1, 4));
            Assert.AreEqual(1, VectorShape.WrapInt(5, 4));
            Splines.Near(0.75f, VectorShape.WrapFloat(-0.25f, 1f), 1e-6f, "WrapFloat(-0.25, 1)");
            Splines.Near(0.5f, VectorShape.WrapFloat(2.5f, 1f), 1e-6f, "WrapFloat(2.5, 1)");
        }

        [Test]
        public void RotateVectorTurnsByMinusTheAngle()
        {
            Vector2 turned = VectorShape.RotateVector(new Vector3(1f, 0f, 5f), -Mathf.PI / 2f);
            Splines.Near(0f, turned.x, 1e-6f, "x");
            Splines.Near(1f, turned.y, 1e-6f, "a quarter turn counter-clockwise for minus a quarter");
        }
    }
}
