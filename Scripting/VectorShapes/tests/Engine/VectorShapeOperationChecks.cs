// The shape's point operations: wrapped and direct indices, handle rules, world-space edits under
// a moved, turned and scaled transform, and curve queries.
using System;
using System.Collections;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class VectorShapeOperationChecks : EngineChecks
    {
        static Vector3[] Positions(VectorShape shape)
        {
            var positions = new Vector3[shape.GetPointCount()];
            for (int i = 0; i < positions.Length; ++i)
                positions[i] = shape.spline.points[i].position;
            return positions;
        }

        [EngineCheck]
        public void ReadsWrapTheIndexAndDirectEditsRefuseOneOutside()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Square", 1f);
            shape.SetOutCtrl(1, new Vector3(0f, 0.5f, 0f));
            Assert.AreEqual(shape.spline.points[3].position, shape.GetPointPosition(-1), "-1 is the last point");
            Assert.AreEqual(shape.spline.points[1].position + new Vector3(0f, 0.5f, 0f), shape.GetOutCtrlPosition(5),
                            "5 is point 1");
            Assert.AreEqual(shape.spline.points[2].width, shape.GetPointWidth(-2));
            shape.SetPointWidth(6, 4f);
            Assert.AreEqual(4f, shape.spline.points[2].width, "a wrapped edit");

            Vector3[] before = Positions(shape);
            Assert.Throws<IndexOutOfRangeException>(() => shape.SetPointPosition(4, new Vector3(9f, 9f, 0f)));
            Assert.Throws<IndexOutOfRangeException>(() => shape.SetPoint(-1, Vector3.one, Vector3.zero, Vector3.zero, 1f, true));
            Assert.Throws<IndexOutOfRangeException>(() => shape.SetPointHandlesWidthWorld(4, Vector3.one, Vector3.zero, Vector3.zero, 2f));
            Vector3[] after = Positions(shape);
            for (int i = 0; i < before.Length; ++i)
                Assert.AreEqual(before[i], after[i], "point " + i + " unchanged");
            Assert.AreEqual(4, shape.GetPointCount());
        }

        [EngineCheck]
        public void WrappedOperationsOnAnEmptySplineRaiseAndChangeNothing()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Emptied", 1f);
            shape.ClearPoints();
            Assert.AreEqual(0, shape.GetPointCount());
            Assert.Throws<DivideByZeroException>(() => shape.GetPointPosition(0));
            Assert.Throws<DivideByZeroException>(() => shape.SetNatural(1, true));
            Assert.AreEqual(0, shape.GetPointCount());
        }

        [EngineCheck]
        public void HandleEditsMirrorOnlyOnNaturalPoints()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Handles", 1f);
            shape.SetNatural(0, true);
            shape.SetOutCtrl(0, new Vector3(1f, 2f, 0f));
            Assert.AreEqual(new Vector3(-1f, -2f, 0f), shape.GetInCtrl(0), "natural: the in handle mirrors");
            shape.SetInCtrlPosition(0, shape.GetPointPosition(0) + new Vector3(0f, 3f, 0f));
            Assert.AreEqual(new Vector3(0f, -3f, 0f), shape.GetOutCtrl(0), "and the other way round");
            shape.SetOutCtrl(1, new Vector3(1f, 2f, 0f));
            Assert.AreEqual(Vector3.zero, shape.GetInCtrl(1), "a corner point keeps its other handle");
            shape.SetInCtrl(2, new Vector3(5f, 0f, 0f));
            shape.SetNatural(2, true);
            Assert.AreEqual(new Vector3(-5f, 0f, 0f), shape.GetOutCtrl(2), "becoming natural mirrors the in handle");
        }

        [EngineCheck]
        public void WorldEditsStoreLocalPositionsAndHandlesUnchanged()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Moved", 1f);
            Transform transform = shape.transform;
            transform.position = new Vector3(3f, 4f, 0f);
            transform.rotation = Quaternion.AngleAxis(30f, new Vector3(0f, 0f, 1f));
            transform.localScale = new Vector3(2f, 3f, 1f);

            var world = new Vector3(5f, -1f, 0f);
            var inCtrl = new Vector3(0.5f, 0.25f, 0f);
            var outCtrl = new Vector3(-1f, 2f, 0f);
            shape.SetPointWorld(0, world, inCtrl, outCtrl, 2f, false);
            Near(transform.InverseTransformPoint(world), shape.GetPointPosition(0), 1e-5f, "stored in local space");
            Near(world, shape.GetPointWorldPosition(0), 1e-4f, "read back in world space");
            Assert.AreEqual(inCtrl, shape.GetInCtrl(0), "in handle stored unchanged");
            Assert.AreEqual(outCtrl, shape.GetOutCtrl(0), "out handle stored unchanged");
            Assert.AreEqual(2f, shape.GetPointWidth(0));
            Near(transform.TransformPoint(shape.GetPointPosition(0) + outCtrl), shape.GetOutCtrlWorldPosition(0), 1e-4f,
                 "a handle's world end point");

            shape.SetOutCtrlWorldPosition(1, new Vector3(0f, 0f, 0f));
            Near(new Vector3(0f, 0f, 0f), shape.GetOutCtrlWorldPosition(1), 1e-4f, "a handle end set in world space");
            shape.AddSmoothPointWorld(2, new Vector3(6f, 6f, 0f), outCtrl);
            Assert.AreEqual(5, shape.GetPointCount());
            Near(new Vector3(6f, 6f, 0f), shape.GetPointWorldPosition(2), 1e-4f, "an added point in world space");
            Assert.AreEqual(-outCtrl, shape.GetInCtrl(2), "smooth: mirrored handles, unchanged");
            shape.SetPointWorldPosition(3, new Vector3(-2f, 1f, 0f));
            Near(new Vector3(-2f, 1f, 0f), shape.GetPointWorldPosition(3), 1e-4f, "a position set in world space");
        }

        [EngineCheck]
        public void AutomaticInsertionNeedsTwoPoints()
        {
            MakeMainCamera(10f);
            ListenToLog();
            VectorShape shape = MakeSquareShape("Lonely", 1f);
            shape.ClearPoints();
            shape.AddPoint(0, Vector3.zero, Vector3.zero, Vector3.zero, 1f, false);
            shape.AddPointAuto(1, Vector3.one);
            shape.AddPointAutoWorld(1, Vector3.one);
            Assert.AreEqual(1, shape.GetPointCount(), "nothing added");
            Assert.AreEqual(2, CountLogged("automatic insertion needs at least two control points"));
        }

        [EngineCheck]
        public void TheNearestPositionOfAnOpenShapeLiesAtTheMeasuredParameter()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Open", 2f);
            shape.outlineType = VectorShape.kOutlineOpen;
            shape.fillType = VectorShape.kFillNone;
            Assert.IsTrue(shape.IsOpen());
            Near(0.75f, shape.GetParameterRange(), 1e-6f, "an open ring of four points leaves out a quarter");
            Vector3 onCurve = shape.GetPosition(0.5f);
            Near(onCurve, shape.GetNearestPosition(onCurve), 1e-5f, "a point on the curve is its own nearest position");
            Near(0.5f, shape.GetNearestParameter(onCurve, 100), 1e-6f, "the unscaled fraction");
        }

        [EngineCheck]
        public IEnumerator TheDefaultShapesBoundsFollowTheCameraSize()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Lens");
            yield return null;
            Rect bounds = shape.GetBounds();
            Near(-2.25f, bounds.x, 0.01f, "x");
            Near(-4f, bounds.y, 0.01f, "y");
            Near(4.5f, bounds.width, 0.02f, "width");
            Near(8f, bounds.height, 0.01f, "height");
            Near(Vector3.zero, shape.GetMiddle(), 1e-4f, "the lens is centred on its origin");
        }
    }
}
