// Fixture splines and tolerant comparisons of the spline tests.
using System;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    static class Splines
    {
        public static ShapeSpline Make(Vector3[] positions, Vector3[] handles, float[] widths, bool natural)
        {
            var naturals = new bool[positions.Length];
            for (int i = 0; i < naturals.Length; ++i)
                naturals[i] = natural;
            return new ShapeSpline(positions, handles, naturals, widths);
        }

        // A counter-clockwise unit square with zero-length handles: straight edges, corner points.
        public static ShapeSpline Square()
        {
            return Make(new[] { V(0, 0), V(1, 0), V(1, 1), V(0, 1) }, new Vector3[8], new[] { 1f, 2f, 3f, 4f }, false);
        }

        // A smooth four-point ring (a rounded diamond) with mirrored handles.
        public static ShapeSpline Round()
        {
            return Make(new[] { V(0, -4), V(4, 0), V(0, 4), V(-4, 0) },
                        new[] { V(-2, 0), V(2, 0), V(0, -2), V(0, 2), V(2, 0), V(-2, 0), V(0, 2), V(0, -2) },
                        new[] { 1f, 1f, 1f, 1f }, true);
        }

        public static Vector3 V(float x, float y)
        {
            return new Vector3(x, y, 0f);
        }

        public static void Near(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            if (!((expected - actual).magnitude <= tolerance))
                Assert.Fail(what + ": expected " + Show(expected) + " but was " + Show(actual));
        }

        public static void Near(float expected, float actual, float tolerance, string what)
        {
            if (!(Math.Abs(expected - actual) <= tolerance))
                Assert.Fail(what + ": expected " + expected.ToString("R") + " but was " + actual.ToString("R"));
        }

        static string Show(Vector3 v)
        {
            return "(" + v.x.ToString("R") + ", " + v.y.ToString("R") + ", " + v.z.ToString("R") + ")";
        }
    }
}
