// The import and group records and the group member operations.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class ShapeRecordChecks : EngineChecks
    {
        [EngineCheck]
        public void RecordsStartWithTheirDefaultsAndCopyIndependently()
        {
            ImportElement element = ImportElement.Create();
            Assert.IsTrue(element.shapes != null && element.shapes.Count == 0, "an empty shape list");
            Assert.IsTrue(element.style != null, "its own style");
            Assert.AreEqual(-1, element.GetLastShapeIndex(), "no last shape");
            Assert.IsTrue(ImportElement.Create().style != element.style, "a style per element");

            ImportStyle copy = ImportStyle.Create();
            copy.CopyFrom(element.style);
            copy.fillColor = new Color(1f, 0f, 0f, 1f);
            Assert.AreEqual(new Color(0f, 0f, 0f, 1f), element.style.fillColor, "the source keeps its colour");

            GradientRecord gradient = GradientRecord.Create();
            gradient.SetStart(10f, 20f);
            Assert.AreEqual(10f, gradient.x1, "x1");
            Assert.AreEqual(-20f, gradient.y1, "y1 negated");

            var preset = ScriptableObject.CreateInstance<ShapePreset>();
            FillPreset fill = preset.GetFill();
            Assert.IsTrue(fill != null && preset.GetFill() == fill, "one fill preset, made on first read");
        }

        [EngineCheck]
        public void AFillPresetWithItsDefaultsGivesBlackAndBlueAtUnitScale()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Preset", 2f);
            ISpline spline = SplineFactory.Wrap(shape);
            ScriptableObject.CreateInstance<FillPreset>().ApplyTo(spline.GetFill());
            Assert.AreEqual(new Color(0f, 0f, 0f, 1f), shape.fillColor1, "colour 1");
            Assert.AreEqual(new Color(0f, 0f, 1f, 1f), shape.fillColor2, "colour 2");
            Assert.AreEqual(new Vector2(0f, 0f), shape.gradientOffset, "offset");
            Assert.AreEqual(1f, shape.gradientScale, "scale");
            Assert.AreEqual(0f, shape.gradientAngle, "angle");
            Assert.IsTrue(shape.overrideTextures, "override");
        }

        List<GroupMemberRecord> Members(int count)
        {
            MakeMainCamera(10f);
            var members = new List<GroupMemberRecord>();
            for (int i = 0; i < count; ++i)
            {
                VectorShape shape = MakeSquareShape("Member" + i, 1f + i);
                shape.outlineWidth = 1f + i;
                shape.antialiasingWidth = 0.5f;
                var record = ScriptableObject.CreateInstance<GroupMemberRecord>();
                record.spline = SplineFactory.Wrap(shape);
                record.antialiasingWidth = 0.5f;
                members.Add(record);
            }
            members.Add(null);
            members.Add(ScriptableObject.CreateInstance<GroupMemberRecord>());
            return members;
        }

        [EngineCheck]
        public void RelativeOutlineWidthsCompoundAndRelativeFringesDoNot()
        {
            List<GroupMemberRecord> members = Members(2);
            GroupMemberOps.SetOutlineWidth(members, 2f, true, false);
            GroupMemberOps.SetOutlineWidth(members, 2f, true, false);
            GroupMemberOps.SetAntialiasingWidth(members, 2f, true, false);
            GroupMemberOps.SetAntialiasingWidth(members, 2f, true, false);
            for (int i = 0; i < 2; ++i)
            {
                VectorShape shape = members[i].spline.GetShape();
                Assert.AreEqual(4f * (1f + i), shape.outlineWidth, "member " + i + ": four times its width");
                Assert.AreEqual(1f, shape.antialiasingWidth, "member " + i + ": twice the recorded fringe");
            }
            float angle = members[0].spline.GetAuxiliarySize();
            GroupMemberOps.SetOptimization(members, true, -1f);
            Assert.IsTrue(members[0].spline.GetVertexCountFlag(), "the flag is set");
            Assert.AreEqual(angle, members[0].spline.GetAuxiliarySize(), "angle -1 keeps the angle");
            GroupMemberOps.SetOutlineWidth(null, 2f, true, true);
        }

        [EngineCheck]
        public void TrimNamesCutsAtTheMarker()
        {
            GameObject root = Make("Root_1");
            GameObject child = Make("Child_a_b");
            GameObject plain = Make("Plain");
            child.transform.parent = root.transform;
            plain.transform.parent = root.transform;
            GroupMemberOps.TrimNames(root);
            Assert.AreEqual("Root", root.name, "root");
            Assert.AreEqual("Child", child.name, "child cut at the first marker");
            Assert.AreEqual("Plain", plain.name, "a name without the marker stays");
        }
    }
}
