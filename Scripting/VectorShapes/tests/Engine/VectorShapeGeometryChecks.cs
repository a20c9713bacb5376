// The shape's winding test and reversal, the copying of its look from another shape, and the
// scene-wide switches.
using System;
using System.Collections;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class VectorShapeGeometryChecks : EngineChecks
    {
        [EngineCheck]
        public void TheWindingTestFollowsTheSignedArea()
        {
            MakeMainCamera(10f);
            VectorShape square = MakeSquareShape("Counter-clockwise", 1f);
            Assert.IsFalse(square.IsClockwise(), "a counter-clockwise square with a closed outline and a solid fill");
            square.ReverseWinding();
            Assert.IsTrue(square.IsClockwise(), "reversed");
            square.ReverseWinding();
            square.outlineType = VectorShape.kOutlineOpen;
            Assert.IsTrue(square.IsClockwise(), "an open outline always counts as expected");
            square.outlineType = VectorShape.kOutlineClosed;
            square.fillType = VectorShape.kFillLandscape;
            Assert.IsTrue(square.IsClockwise(), "so does a landscape");

            VectorShape lens = MakeShape("Two points");
            lens.ResetSpline();
            Assert.IsTrue(lens.IsClockwise(), "a two-point shape");
        }

        [EngineCheck]
        public void ReversingTwiceRestoresOrderAndHandles()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Reversed", 1f);
            for (int i = 0; i < 4; ++i)
            {
                shape.SetInCtrl(i, new Vector3(i, 1f, 0f));
                shape.SetOutCtrl(i, new Vector3(-i, 2f, 0f));
                shape.SetPointWidth(i, i + 1f);
            }
            ShapeSplinePoint[] original = shape.spline.points;
            ShapeSpline copy = shape.spline.Clone();
            Vector3 middle = shape.GetPosition(0.125f);
            shape.ReverseWinding();
            Assert.IsTrue(object.ReferenceEquals(original[3], shape.spline.points[0]), "the same point objects, reversed");
            Assert.AreEqual(copy.points[3].outCtrl, shape.spline.points[0].inCtrl, "handles swapped");
            Near(middle, shape.GetPosition(0.625f), 1e-5f, "the same curve the other way");
            shape.ReverseWinding();
            for (int i = 0; i < 4; ++i)
            {
                Assert.AreEqual(copy.points[i].position, shape.spline.points[i].position, "position " + i);
                Assert.AreEqual(copy.points[i].inCtrl, shape.spline.points[i].inCtrl, "in handle " + i);
                Assert.AreEqual(copy.points[i].outCtrl, shape.spline.points[i].outCtrl, "out handle " + i);
                Assert.AreEqual(copy.points[i].width, shape.spline.points[i].width, "width " + i);
            }
        }

        [EngineCheck]
        public void CopyingTheAppearanceKeepsTheSourcesFramesInTheWorld()
        {
            MakeMainCamera(10f);
            VectorShape source = MakeSquareShape("Source", 1f);
            VectorShape target = MakeSquareShape("Target", 1f);
            source.transform.position = new Vector3(3f, 0f, 0f);
            source.fillColor1 = new Color(1f, 0f, 0f, 0.25f);
            source.outlineWidth = 4f;
            source.shadeType = 2;
            source.texture2Mode = VectorShape.kTextureOnOutline;
            target.fillColor1 = new Color(0f, 0f, 1f, 0.75f);

            VectorShape.CopyAppearance(source, target, false);
            Assert.AreEqual(source.gradientOffset + new Vector2(3f, 0f), target.gradientOffset, "gradient frame");
            Assert.AreEqual(source.texture1Offset + new Vector2(3f, 0f), target.texture1Offset, "texture-1 frame");
            Assert.AreEqual(source.texture2Offset + new Vector2(3f, 0f), target.texture2Offset, "texture-2 frame");
            Assert.AreEqual(new Color(1f, 0f, 0f, 0.75f), target.fillColor1, "the target keeps its fill alpha");
            Assert.AreEqual(4f, target.outlineWidth);
            Assert.AreEqual(2, target.shadeType);
            Assert.AreEqual(VectorShape.kTextureOnOutline, target.texture2Mode);

            VectorShape.CopyAppearance(source, target, true);
            Assert.AreEqual(0.25f, target.fillColor1.a, "with copyFillAlpha the source's alpha");
            VectorShape.CopyAppearance(null, target, true);
        }

        [EngineCheck]
        public void PhysicsSettingsCopyWithoutARefresh()
        {
            MakeMainCamera(10f);
            VectorShape source = MakeSquareShape("Source", 1f);
            VectorShape target = MakeSquareShape("Target", 1f);
            source.physicsType = 2;
            source.physicsVertexCount = 12;
            source.physicsDepth = 7f;
            source.physicsInEditor = true;
            target.CopyPhysicsSettings(source);
            Assert.AreEqual(2, target.physicsType);
            Assert.AreEqual(12, target.physicsVertexCount);
            Assert.AreEqual(7f, target.physicsDepth);
            Assert.IsTrue(target.physicsInEditor);
            Assert.IsTrue(target.GetComponent<MeshFilter>() == null, "nothing refreshed");
        }

        [EngineCheck]
        public IEnumerator ConcaveCornersTurnRight()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Arrow");
            var positions = new[] { new Vector3(0f, 0f, 0f), new Vector3(4f, 0f, 0f), new Vector3(2f, 1f, 0f), new Vector3(4f, 4f, 0f), new Vector3(0f, 4f, 0f) };
            shape.spline = new ShapeSpline(positions, new Vector3[10], new bool[5], new[] { 1f, 1f, 1f, 1f, 1f });
            yield return null;
            Assert.IsTrue(shape.IsConcaveCorner(2), "the dent of a counter-clockwise outline");
            Assert.IsFalse(shape.IsConcaveCorner(1), "an outer corner");
            shape.SetNatural(1, true);
            Assert.IsFalse(shape.IsConcaveCorner(1), "a natural point is never a corner");
        }
        [EngineCheck]
        public IEnumerator CopyingMaterialsTakesBothOfATwoMaterialShape()
        {
            MakeMainCamera(10f);
            VectorShape source = MakeShape("Source");
            VectorShape target = MakeShape("Target");
            yield return null;
            source.fringeMaterialMode = true;
            source.ApplyDefaultMaterials();
            target.CopyMaterials(source);
            Material[] copied = target.GetRenderer().sharedMaterials;
            Material[] original = source.GetRenderer().sharedMaterials;
            Assert.AreEqual(2, copied.Length, "both materials");
            Assert.IsTrue(copied[0] == original[0] && copied[1] == original[1], "the same two materials");
            source.fringeMaterialMode = false;
            source.ApplyDefaultMaterials();
            target.CopyMaterials(source);
            Assert.IsTrue(target.GetRenderer().sharedMaterial == source.GetRenderer().sharedMaterial,
                          "a one-material shape hands over its one material");
        }
    }
}
