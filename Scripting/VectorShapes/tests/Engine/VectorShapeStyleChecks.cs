// The style asset: effective changes rebuild every user once, equal values nothing; destroyed
// styles are skipped; the copy from a shape leaves the fields it does not take.
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class VectorShapeStyleChecks : EngineChecks
    {
        static int[] Counts(VectorShape[] shapes)
        {
            var counts = new int[shapes.Length];
            for (int i = 0; i < shapes.Length; ++i)
                counts[i] = shapes[i].MeshBuildCount;
            return counts;
        }

        static void ExpectBuilt(VectorShape[] shapes, int[] before, int[] expectedMore, string what)
        {
            for (int i = 0; i < shapes.Length; ++i)
                Assert.AreEqual(before[i] + expectedMore[i], shapes[i].MeshBuildCount, what + ", shape " + i);
        }

        [EngineCheck]
        public void EffectiveChangesRebuildEachUserOnceAndEqualValuesNothing()
        {
            MakeMainCamera(10f);
            VectorShapeStyle style = ScriptableObject.CreateInstance<VectorShapeStyle>();
            var shapes = new[] { MakeSquareShape("A", 2f), MakeSquareShape("B", 2f), MakeSquareShape("C", 2f), MakeSquareShape("Free", 2f) };
            for (int i = 0; i < 3; ++i)
                shapes[i].SetStyle(style);
            int[] users = { 1, 1, 1, 0 };
            int[] none = { 0, 0, 0, 0 };

            int[] before = Counts(shapes);
            style.SetFillColor1(style.fillColor1, shapes[0]);
            style.SetShadeAngle(style.shadeAngle, null);
            style.SetPhysicsType(style.physicsType, null);
            ExpectBuilt(shapes, before, none, "equal values");

            before = Counts(shapes);
            style.SetFillColor1(new Color(0.2f, 0.3f, 0.4f, 1f), shapes[1]);
            ExpectBuilt(shapes, before, users, "a new colour");

            style.SetShadeAngle(360f, null);
            before = Counts(shapes);
            style.SetShadeAngle(400f, null);
            Assert.AreEqual(360f, style.shadeAngle, "the angle is clamped");
            ExpectBuilt(shapes, before, users, "400 over a stored 360 compares unclamped and rebuilds");

            before = Counts(shapes);
            style.SetPhysicsOffset(3f, null);
            Assert.AreEqual(3f, style.physicsOffset, "the physics offset is stored");
            ExpectBuilt(shapes, before, none, "the physics offset refreshes nothing");

            VectorShapeStyle other = ScriptableObject.CreateInstance<VectorShapeStyle>();
            shapes[0].SetStyle(other);
            OrvelEngine.Object.DestroyImmediate(other);
            before = Counts(shapes);
            style.SetOutlineWidth(4f, null);
            ExpectBuilt(shapes, before, new[] { 0, 1, 1, 0 }, "a shape whose style was destroyed is skipped");
            OrvelEngine.Object.DestroyImmediate(style);
        }

        [EngineCheck]
        public void CopyFromShapeTakesTheShapesValuesAndKeepsTheSevenOthers()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Source", 2f);
            shape.fillColor1 = new Color(0.1f, 0.2f, 0.3f, 1f);
            shape.outlineTextureLength = 7f;
            shape.vertexCount = 40;
            shape.physicsVertexCount = 12;
            shape.outlineWidth = 2.5f;
            shape.landscapeDepth = 55f;
            shape.physicsOffset = 9f;
            VectorShapeStyle style = ScriptableObject.CreateInstance<VectorShapeStyle>();
            style.landscapeDepth = 1f;
            style.landscapeOutlineUp = 0.3f;
            style.physicsOffset = 2f;
            style.physicsThickness = 3f;
            style.physicsConvex = true;
            style.optimizeVertices = true;
            style.optimizeAngle = 11f;
            int built = shape.MeshBuildCount;

            style.CopyFromShape(shape);

            Assert.AreEqual(shape.fillColor1, style.fillColor1, "fill colour");
            Assert.AreEqual(7f, style.outlineTextureLength, "outline texture length");
            Assert.AreEqual(40, style.vertexCount, "vertex count");
            Assert.AreEqual(12, style.physicsVertexCount, "physics vertex count");
            Assert.AreEqual(2.5f, style.outlineWidth, "outline width");
            Assert.AreEqual(shape.gradientScale, style.gradientScale, "gradient scale");
            Assert.AreEqual(1f, style.landscapeDepth, "landscape depth kept");
            Assert.AreEqual(0.3f, style.landscapeOutlineUp, "outline lift kept");
            Assert.AreEqual(2f, style.physicsOffset, "physics offset kept");
            Assert.AreEqual(3f, style.physicsThickness, "thickness kept");
            Assert.IsTrue(style.physicsConvex && style.optimizeVertices, "convex and optimisation flags kept");
            Assert.AreEqual(11f, style.optimizeAngle, "optimize angle kept");
            Assert.AreEqual(built, shape.MeshBuildCount, "nothing is refreshed");
            OrvelEngine.Object.DestroyImmediate(style);
        }
    }
}
