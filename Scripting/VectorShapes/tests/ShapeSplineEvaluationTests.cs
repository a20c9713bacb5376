// Curve evaluation, wrapping, widths, normals and the sampled queries of the shape spline.
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class ShapeSplineEvaluationTests
    {
        const float kTolerance = 1e-5f;

        [Test]
        public void ParametersMapToSegmentsAndWrap()
        {
            ShapeSpline spline = Splines.Round();
            Splines.Near(spline.points[1].position, spline.GetPosition(0.25f), kTolerance, "t = 0.25 starts segment 1");
            Splines.Near(spline.points[0].position, spline.GetPosition(1f), kTolerance, "t = 1 wraps to point 0");
            Splines.Near(spline.GetPosition(0.75f), spline.GetPosition(-0.25f), kTolerance, "t = -0.25 is t = 0.75");
            Splines.Near(spline.GetPosition(0.3f), spline.GetPosition(2.3f), 1e-4f, "t = 2.3 is t = 0.3");
            Assert.AreEqual(0, spline.GetSegmentIndex(1f));
            Assert.AreEqual(1f, spline.GetSegmentFraction(1f));
            Assert.AreEqual(3, spline.GetSegmentIndex(0.9f));
            Assert.AreEqual(0, spline.GetNextIndex(0.9f), "the last segment closes the ring");
            Assert.AreEqual(1, spline.GetNearestPointIndex(0.2f));
            Assert.AreEqual(0, spline.GetNearestPointIndex(0.05f));
        }

        // The vector forms of the evaluations, as the curve's formulas read.
        static Vector3 VectorPosition(ShapeSpline spline, float t)
        {
            if (t < 0.00001f || t > 1f - 0.00001f)
                t = ShapeSpline.WrapFloat(t, 1f);
            ShapeSplinePoint start = spline.points[spline.GetSegmentIndex(t)], end = spline.points[spline.GetNextIndex(t)];
            Vector3 p0 = start.position, p1 = p0 + start.outCtrl, p3 = end.position, p2 = p3 + end.inCtrl;
            float u = spline.GetSegmentFraction(t), a = 1f - u;
            return a * a * a * p0 + 3f * a * a * u * p1 + 3f * a * u * u * p2 + u * u * u * p3;
        }

        static Vector3 VectorDerivative(ShapeSpline spline, float t)
        {
            ShapeSplinePoint start = spline.points[spline.GetSegmentIndex(t)], end = spline.points[spline.GetNextIndex(t)];
            Vector3 p0 = start.position, p1 = p0 + start.outCtrl, p3 = end.position, p2 = p3 + end.inCtrl;
            float u = spline.GetSegmentFraction(t);
            return (-3f * p0 + 9f * p1 - 9f * p2 + 3f * p3) * (u * u) + (6f * p0 - 12f * p1 + 6f * p2) * u + (-3f * p0 + 3f * p1);
        }

        static bool SameBits(Vector3 a, Vector3 b)
        {
            return System.BitConverter.DoubleToInt64Bits(a.x) == System.BitConverter.DoubleToInt64Bits(b.x) &&
                   System.BitConverter.DoubleToInt64Bits(a.y) == System.BitConverter.DoubleToInt64Bits(b.y) &&
                   System.BitConverter.DoubleToInt64Bits(a.z) == System.BitConverter.DoubleToInt64Bits(b.z);
        }

        // Positions, derivatives and normals are evaluated component by component: the same bits as
        // the vector forms, on curved segments with uneven handles and out of range parameters.
        [Test]
        public void EvaluationsGiveTheBitsOfTheVectorForms()
        {
            ShapeSpline spline = Splines.Make(new[] { Splines.V(0.1f, -4.3f), Splines.V(4.7f, 0.2f), Splines.V(-0.3f, 3.9f) },
                                              new[] { Splines.V(-2.1f, 0.3f), Splines.V(1.9f, -0.7f), Splines.V(0.4f, -1.3f),
                                                      Splines.V(-0.2f, 2.6f), Splines.V(1.1f, 0.9f), Splines.V(-3.3f, -0.1f) },
                                              new[] { 1f, 2f, 0.5f }, false);
            for (int k = -40; k <= 440; ++k)
            {
                float t = k / 400f + 0.000731f;
                Assert.IsTrue(SameBits(VectorPosition(spline, t), spline.GetPosition(t)), "position at " + t);
                float wrapped = ShapeSpline.WrapFloat(t, 1f);
                Assert.IsTrue(SameBits(VectorDerivative(spline, wrapped), spline.GetDerivative(wrapped)), "derivative at " + t);
                float clamped = Mathf.Clamp01(t);
                Vector3 before = VectorDerivative(spline, ShapeSpline.WrapFloat(clamped - 0.001f, 1f)).normalized;
                Vector3 after = VectorDerivative(spline, ShapeSpline.WrapFloat(clamped + 0.001f, 1f)).normalized;
                Vector3 normal = Vector3.Cross(0.5f * (before + after), ShapeSpline.kPlaneUp).normalized;
                Assert.IsTrue(SameBits(normal, spline.GetNormal(t, ShapeSpline.kPlaneUp)), "normal at " + t);
            }
        }

        [Test]
        public void BezierMidpointOfASegment()
        {
            ShapeSpline spline = Splines.Round();
            // (P0 + 3 P1 + 3 P2 + P3) / 8 of segment 0: P0 (0,-4), P1 (2,-4), P2 (4,-2), P3 (4,0).
            Splines.Near(Splines.V(2.75f, -2.75f), spline.GetPosition(0.125f), kTolerance, "segment 0 at u = 0.5");
        }

        [Test]
        public void ATwoPointRingUsesBothSegments()
        {
            ShapeSpline spline = Splines.Make(new[] { Splines.V(0, 0), Splines.V(2, 0) },
                                              new[] { Splines.V(0, -1), Splines.V(0, 1), Splines.V(0, 1), Splines.V(0, -1) },
                                              new[] { 1f, 1f }, false);
            Assert.IsTrue(spline.GetPosition(0.25f).y > 0.5f, "0 -> 1 bulges up");
            Assert.IsTrue(spline.GetPosition(0.75f).y < -0.5f, "1 -> 0 bulges down");
        }

        [Test]
        public void WidthsEaseBetweenPoints()
        {
            ShapeSpline spline = Splines.Square();
            for (int k = 0; k < 4; ++k)
                Splines.Near(k + 1f, spline.GetWidth(k / 4f), kTolerance, "width at point " + k);
            Splines.Near(1.5f, spline.GetWidth(0.125f), kTolerance, "halfway between 1 and 2");
            Splines.Near(2.5f, spline.GetWidth(0.875f), kTolerance, "the last segment eases toward point 0");
            Splines.Near(spline.GetWidth(0.001f), spline.GetWidth(1f), kTolerance, "t = 1 wraps with the 0.999 modulus");
        }

        [Test]
        public void AnEmptySplineHasZeroWidthAndTheXNormal()
        {
            ShapeSpline spline = Splines.Square();
            spline.ClearPoints();
            Assert.AreEqual(0, spline.points.Length);
            Assert.AreEqual(0f, spline.GetWidth(0.3f));
            Assert.IsTrue(spline.GetNormal(0.3f, ShapeSpline.kPlaneUp).Equals(new Vector3(1f, 0f, 0f)));
        }

        [Test]
        public void NormalsPointInwardOnACounterClockwiseSquare()
        {
            ShapeSpline spline = Splines.Square();
            Splines.Near(Splines.V(0, 1), spline.GetNormal(0.125f, ShapeSpline.kPlaneUp), kTolerance, "middle of the bottom edge");
            Splines.Near(Splines.V(-1, 0), spline.GetNormal(0.375f, ShapeSpline.kPlaneUp), kTolerance, "middle of the right edge");
            float d = 0.70710677f;
            Splines.Near(new Vector3(-d, d, 0f), spline.GetNormal(0.25f, ShapeSpline.kPlaneUp), 1e-4f, "the corner bisects its edges");
            Splines.Near(spline.GetNormal(0f, ShapeSpline.kPlaneUp), spline.GetNormal(1f, ShapeSpline.kPlaneUp), kTolerance, "t = 0 and t = 1");
        }

        [Test]
        public void CachesSampleTheCurveEvenly()
        {
            ShapeSpline spline = Splines.Round();
            spline.BuildNormalCache(65);
            spline.BuildPositionCache(65);
            Assert.AreEqual(65, spline.normalCache.Length);
            Splines.Near(spline.GetNormal(0.25f, ShapeSpline.kPlaneUp), spline.normalCache[16], kTolerance, "entry 16 is t = 0.25");
            Splines.Near(spline.GetPosition(0.5f), spline.positionCache[32], kTolerance, "entry 32 is t = 0.5");
            Splines.Near(spline.GetCachedNormal(0.25f), spline.GetCachedNormal(-0.749f), 1e-3f, "negative parameters wrap");
            Assert.IsTrue(Mathf.Approximately(1f, spline.GetCachedNormalInterpolated(0.3f, false).magnitude), "unit length");
            Splines.Near(spline.normalCache[0], spline.GetCachedNormalAtPoint(4), kTolerance, "point index wraps");
            Splines.Near(spline.GetPosition(0.5f), spline.GetCachedPositionInterpolated(32f / 65f), 1e-4f, "interpolated position");
        }

        [Test]
        public void SmoothedNormalsStopAtCorners()
        {
            ShapeSpline spline = Splines.Square();
            spline.BuildNormalCache(129);
            // Near the corner at point 1 the window reaches into the right edge; the corner limit
            // keeps only the bottom edge's normals.
            Splines.Near(Splines.V(0, 1), spline.GetSmoothedNormal(0.24f, 0.02f, 3), kTolerance, "bottom edge only");
            foreach (ShapeSplinePoint point in spline.points)
                point.natural = true;
            Vector3 blended = spline.GetSmoothedNormal(0.24f, 0.04f, 3);
            Assert.IsTrue(blended.x < -0.1f, "without corners the right edge's normals join in: " + blended);
        }

        [Test]
        public void BoundsLengthAverageAndNearest()
        {
            ShapeSpline spline = Splines.Square();
            Splines.Near(Splines.V(0, 0), spline.GetMinimum(100, 0f, 1f), kTolerance, "minimum");
            Splines.Near(Splines.V(1, 1), spline.GetMaximum(100, 0f, 1f), kTolerance, "maximum");
            // The polyline through the samples 0 .. 127/128: the piece back to point 0 is not counted.
            Splines.Near(4f - spline.GetPosition(127f / 128f).magnitude, spline.GetLength(128, 1f), 1e-4f, "length");
            Splines.Near(Splines.V(0.5f, 0.5f), spline.GetAveragePosition(100), 1e-4f, "average");
            Splines.Near(0.25f, spline.GetNearestParameter(Splines.V(1.2f, -0.1f), 1000), 1e-6f, "nearest to the corner");
            Splines.Near(0.5f, spline.GetPointParameter(2), 1e-6f, "parameter of point 2");

            ShapeSpline far = Splines.Make(new[] { Splines.V(2e8f, 0), Splines.V(3e8f, 1) }, new Vector3[4], new[] { 1f, 1f }, false);
            Assert.AreEqual(100000000f, far.GetMinimum(10, 0f, 1f).x, "no sample is below the start value");
        }

        [Test]
        public void NearestParameterTiesKeepTheSmallerParameter()
        {
            ShapeSpline spline = Splines.Square();
            // The centre is equally far from the middles of all four edges.
            Splines.Near(0.125f, spline.GetNearestParameter(Splines.V(0.5f, 0.5f), 8), 0f, "first of the tied samples");
        }

        [Test]
        public void PositionsFollowMovedPoints()
        {
            ShapeSpline spline = Splines.Square();
            Vector3[] first = spline.GetPositions();
            spline.points[2].position = Splines.V(5, 5);
            Vector3[] second = spline.GetPositions();
            Assert.IsTrue(object.ReferenceEquals(first, second), "the array is reused at the same count");
            Splines.Near(Splines.V(5, 5), second[2], 0f, "the moved point");
        }

        [Test]
        public void CloneCopiesThePointsDeeply()
        {
            ShapeSpline spline = Splines.Round();
            spline.BuildNormalCache(8);
            ShapeSpline copy = spline.Clone();
            copy.points[0].position = Splines.V(9, 9);
            Splines.Near(Splines.V(0, -4), spline.points[0].position, 0f, "the original is untouched");
            Splines.Near(spline.points[1].outCtrl, copy.points[1].outCtrl, 0f, "handles are copied");
            Assert.IsTrue(copy.points[1].natural);
            Assert.IsNull(copy.normalCache, "caches are not copied");
            Assert.AreEqual(1f, copy.splineFactor);
            Assert.IsTrue(copy.rebuildTriangles);
        }
    }
}
