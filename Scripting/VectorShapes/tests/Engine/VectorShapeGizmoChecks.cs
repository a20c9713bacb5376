// The editor gizmos, drawn into a recorder: curve and handle lines, the grid and its size limit,
// local and world grids.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class VectorShapeGizmoChecks : EngineChecks
    {
        static readonly Color kRed = new Color(1f, 0f, 0f, 1f);
        static readonly Color kWhite = new Color(1f, 1f, 1f, 1f);

        static GizmoRecorder Record()
        {
            return GizmoRecorder.Install();
        }

        [EngineCheck]
        public void TheOutlineGizmoDrawsTheCurveAndHandlesUnlessTheyAreHidden()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Outline", 2f);
            shape.vertexCount = 16;
            try
            {
                GizmoRecorder shown = Record();
                shape.DrawOutlineGizmo();
                Assert.AreEqual(16, shown.Count(kWhite), "one white line per sample step");
                Assert.AreEqual(8, shown.Count(kRed), "two red handle lines per point");

                shape.hideHandleGizmos = true;
                GizmoRecorder hidden = Record();
                shape.DrawOutlineGizmo();
                Assert.AreEqual(16, hidden.Count(kWhite), "the curve is still drawn");
                Assert.AreEqual(0, hidden.Count(kRed), "no handle lines");
            }
            finally
            {
                VectorShape.SetGizmoLines(null);
            }
        }

        [EngineCheck]
        public void TheGridDrawsItsLinesUnlessItSpansFiveHundredSteps()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Grid", 2f);
            shape.gridMode = 1;
            shape.gridSize = 1f;
            shape.gridMargin = 2;
            try
            {
                GizmoRecorder local = Record();
                shape.DrawGridGizmo();
                Assert.AreEqual(18, local.lines.Count, "nine lines each way from -4 to 4");

                shape.gridSize = 0.01f;
                GizmoRecorder under = Record();
                shape.DrawGridGizmo();
                Assert.AreEqual(810, under.lines.Count, "404 steps each way are still drawn");

                shape.gridSize = 0.005f;
                GizmoRecorder huge = Record();
                shape.DrawGridGizmo();
                Assert.AreEqual(0, huge.lines.Count, "a grid of over 500 steps draws nothing");

                shape.gridSize = 0f;
                GizmoRecorder zero = Record();
                shape.DrawGridGizmo();
                Assert.AreEqual(0, zero.lines.Count, "a zero step draws nothing");
            }
            finally
            {
                VectorShape.SetGizmoLines(null);
            }
        }

        [EngineCheck]
        public void ARotatedShapeTurnsItsLocalGridButNotItsWorldGrid()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Turned", 2f);
            shape.transform.rotation = Quaternion.Euler(0f, 0f, 30f);
            shape.gridSize = 1f;
            try
            {
                shape.gridMode = 1;
                GizmoRecorder local = Record();
                shape.DrawGridGizmo();
                Vector3[] first = local.lines[0];
                Assert.IsTrue(Mathf.Abs(first[0].x - first[1].x) > 0.1f, "a local vertical line is turned");

                shape.gridMode = VectorShape.kGridWorld;
                GizmoRecorder world = Record();
                shape.DrawGridGizmo();
                foreach (Vector3[] line in world.lines)
                {
                    Assert.IsTrue(line[0].x == line[1].x || line[0].y == line[1].y, "world lines are axis-aligned");
                    Assert.IsTrue(line[0].z == 0f && line[1].z == 0f, "world lines lie at z 0");
                }
            }
            finally
            {
                VectorShape.SetGizmoLines(null);
            }
        }
    }
}
