// Handle edits, inserts and removes of the shape spline, and its plane helpers.
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class ShapeSplineEditingTests
    {
        // How far the re-shaped ring may stray from the old curve (observed: 0.013 on a ring of
        // radius 4, about the spacing of the 1000-sample searches that place the split and measure it).
        const float kShapeTolerance = 0.05f;
        const int kCurveSamples = 1000;

        [Test]
        public void InsertedPointsLieOnTheOldCurveAndKeepItsShape()
        {
            float[] parameters = { 0.1f, 0.3f, 0.55f, 0.875f };
            foreach (float t in parameters)
            {
                ShapeSpline spline = Splines.Round();
                ShapeSpline old = spline.Clone();
                ShapeSplinePoint[] oldArray = spline.points;
                int index = spline.InsertPointAt(t);

                Assert.AreEqual(5, spline.points.Length);
                Assert.IsFalse(object.ReferenceEquals(oldArray, spline.points), "an insert replaces the array");
                Assert.AreEqual(4, oldArray.Length, "the old array keeps the old ring");
                Splines.Near(old.GetPosition(t), spline.points[index].position, 1e-5f, "new point at t = " + t);
                Assert.IsFalse(spline.points[index].natural);
                Assert.IsFalse(spline.GetControlPoint(index - 1).natural, "previous neighbour becomes a corner");
                Assert.IsFalse(spline.GetControlPoint(index + 1).natural, "next neighbour becomes a corner");

                float worst = 0f;
                for (int k = 0; k < kCurveSamples; ++k)
                {
                    Vector3 p = spline.GetPosition((float)k / kCurveSamples);
                    float nearest = Mathf.Sqrt(old.GetSqrDistance(p, old.GetNearestParameter(p, kCurveSamples)));
                    worst = Mathf.Max(worst, nearest);
                }
                Assert.IsTrue(worst < kShapeTolerance, "the curve moved by " + worst + " after inserting at " + t);
            }
        }

        [Test]
        public void InsertingOnTheClosingSegmentMakesTheNewPointFirst()
        {
            ShapeSpline spline = Splines.Round();
            ShapeSplinePoint[] old = spline.points;
            Vector3 onCurve = spline.GetPosition(0.9f);
            Assert.AreEqual(0, spline.InsertPointAt(0.9f));
            Splines.Near(onCurve, spline.points[0].position, 1e-5f, "new first point");
            for (int i = 0; i < 4; ++i)
                Assert.IsTrue(object.ReferenceEquals(old[i], spline.points[i + 1]), "old point " + i + " moves up by one");
        }

        [Test]
        public void SplitHandlesReproduceTheCurve()
        {
            ShapeSpline spline = Splines.Round();
            Vector3[] handles = spline.GetSplitHandles(0.125f);
            // de Casteljau at u = 0.5 of segment 0: R0 = (2, -3.5), R1 = (3.5, -2), p = (2.75, -2.75).
            Splines.Near(Splines.V(-0.75f, -0.75f), handles[0], 1e-5f, "in handle");
            Splines.Near(Splines.V(0.75f, 0.75f), handles[1], 1e-5f, "out handle");
        }

        [Test]
        public void RemovesKeepAtLeastTwoPoints()
        {
            ShapeSpline pair = Splines.Make(new[] { Splines.V(0, 0), Splines.V(1, 0) }, new Vector3[4], new[] { 1f, 1f }, true);
            ShapeSplinePoint[] before = pair.points;
            pair.RemovePoint(0);
            pair.RemovePointKeepShape(1);
            Assert.IsTrue(object.ReferenceEquals(before, pair.points), "a two-point ring is left alone");
            Assert.IsTrue(pair.points[0].natural, "and its flags too");

            ShapeSpline spline = Splines.Square();
            ShapeSplinePoint third = spline.points[3];
            spline.RemovePoint(2);
            Assert.AreEqual(3, spline.points.Length);
            Assert.IsTrue(object.ReferenceEquals(third, spline.points[2]));
        }

        [Test]
        public void RemovingAnInsertedPointRestoresTheHandles()
        {
            ShapeSpline spline = Splines.Round();
            ShapeSpline old = spline.Clone();
            int index = spline.InsertPointAt(0.125f);
            spline.RemovePointKeepShape(index);
            Assert.AreEqual(4, spline.points.Length);
            for (int i = 0; i < 4; ++i)
            {
                Splines.Near(old.points[i].outCtrl, spline.points[i].outCtrl, 0.02f, "out handle " + i);
                Splines.Near(old.points[i].inCtrl, spline.points[i].inCtrl, 0.02f, "in handle " + i);
            }
            Assert.IsFalse(spline.points[0].natural);
            Assert.IsFalse(spline.points[1].natural);
        }

        [Test]
        public void InsertsPlaceTheGivenOrChosenPoint()
        {
            ShapeSpline spline = Splines.Square();
            spline.InsertPoint(4, Splines.V(-1, 0.5f), Splines.V(0, 1), Splines.V(0, -1), 7f, true);
            Assert.AreEqual(5, spline.points.Length);
            Assert.AreEqual(7f, spline.points[4].width);

            ShapeSpline auto = Splines.Square();
            auto.InsertPointAuto(1, Splines.V(1.5f, 0.5f));
            ShapeSplinePoint added = auto.points[1];
            Assert.IsTrue(added.natural);
            Splines.Near(Splines.V(1.5f, 0.5f), added.position, 0f, "position");
            Splines.Near(-added.inCtrl, added.outCtrl, 1e-6f, "mirrored handles");
            Splines.Near(0.25f, added.outCtrl.magnitude, 1e-5f, "a quarter of the span between points 1 and 2");
        }

        [Test]
        public void HandlesMirrorOnNaturalPointsOnly()
        {
            ShapeSpline spline = Splines.Round();
            spline.SetHandle(0, true, Splines.V(3, 1));
            Splines.Near(Splines.V(-3, -1), spline.points[0].inCtrl, 0f, "natural: in mirrors out");
            spline.SetHandle(0, false, Splines.V(-1, 0));
            Splines.Near(Splines.V(1, 0), spline.points[0].outCtrl, 0f, "natural: out mirrors in");

            spline.points[1].natural = false;
            spline.SetHandle(1, false, Splines.V(5, 5));
            Splines.Near(Splines.V(5, 5), spline.points[1].inCtrl, 0f, "corner: in set");
            Splines.Near(Splines.V(0, 2), spline.points[1].outCtrl, 0f, "corner: out kept");
        }

        [Test]
        public void FlattenDropsZ()
        {
            ShapeSpline spline = Splines.Square();
            spline.points[1].position = new Vector3(1f, 0f, 2f);
            spline.points[1].outCtrl = new Vector3(0f, 1f, -1f);
            spline.FlattenToPlane();
            Assert.IsTrue(spline.points[1].position.Equals(Splines.V(1, 0)));
            Assert.IsTrue(spline.points[1].outCtrl.Equals(Splines.V(0, 1)));
        }

        [Test]
        public void WrapTables()
        {
            int[,] indices = { { 5, 4, 1 }, { -1, 4, 3 }, { -5, 4, 3 }, { 8, 4, 0 }, { 2, 4, 2 } };
            for (int i = 0; i < indices.GetLength(0); ++i)
                Assert.AreEqual(indices[i, 2], ShapeSpline.WrapIndex(indices[i, 0], indices[i, 1]), "WrapIndex(" + indices[i, 0] + ")");
            Assert.AreEqual(2, ShapeSpline.WrapIndex(-3, new int[5]));
            float[,] floats = { { 1.25f, 1f, 0.25f }, { -0.25f, 1f, 0.75f }, { -2.5f, 1f, 0.5f }, { 0.5f, 1f, 0.5f } };
            for (int i = 0; i < floats.GetLength(0); ++i)
                Splines.Near(floats[i, 2], ShapeSpline.WrapFloat(floats[i, 0], floats[i, 1]), 1e-6f, "WrapFloat(" + floats[i, 0] + ")");
        }

        [Test]
        public void LineHelpers()
        {
            Vector3 a = Splines.V(0, 0);
            Vector3 d = Splines.V(1, 0);
            Assert.IsTrue(ShapeSpline.SideOfLine(a, d, Splines.V(0, 1)) > 0f);
            Assert.IsTrue(ShapeSpline.SideOfLine(a, d, Splines.V(0, -1)) < 0f);
            Assert.IsTrue(ShapeSpline.SegmentCrossesLine(a, d, Splines.V(2, 1), Splines.V(0, -2)));
            Assert.IsFalse(ShapeSpline.SegmentCrossesLine(a, d, Splines.V(2, 1), Splines.V(0, -1)), "an end on the line does not cross");
            Splines.Near(Splines.V(2, 0), ShapeSpline.ClipSegmentToLine(a, d, Splines.V(2, 1), Splines.V(0, -2)), 1e-6f, "clipped");
            Splines.Near(Splines.V(2, 0.5f), ShapeSpline.ClipSegmentToLine(a, d, Splines.V(2, 1), Splines.V(0, -0.5f)), 0f, "not crossing");
            Assert.IsTrue(ShapeSpline.IntersectLines(a, d, Splines.V(0, 1), Splines.V(5, 1)).Equals(Splines.V(5, 1)), "parallel lines give the fourth point");
            Splines.Near(Splines.V(1, 0), ShapeSpline.IntersectLines(a, Splines.V(2, 0), Splines.V(1, -1), Splines.V(1, 1)), 1e-6f, "crossing");
        }
    }
}
