// The style rule of the shape's settings: own field without a style, the style's value with one,
// the own value again under a group's override flag; and the vertex-count rounding.
using System;
using System.Collections;
using System.Reflection;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class VectorShapeSettingsChecks : EngineChecks
    {
        const string kKeepsItsVertexCount = "a shape that has no points keeps its vertex count";

        // Setting, a value inside its clamp, another one, and the override flag of its group (or "").
        static readonly object[] kSettings = {
            "outlineType", 2, 0, "", "outlineColor1", new Color(1f, 0f, 0f, 1f), new Color(0f, 1f, 0f, 1f), "",
            "outlineColor2", new Color(0f, 0f, 1f, 1f), new Color(0f, 1f, 1f, 1f), "", "outlineColorMode", 1, 2, "",
            "outlineOffset", 2.5f, -1f, "", "outlineCornerMode", 1, 0, "", "fillType", 2, 3, "",
            "fillColor1", new Color(0.1f, 0.2f, 0.3f, 1f), new Color(0.5f, 0.5f, 0.5f, 0.5f), "",
            "fillColor2", new Color(0.3f, 0.2f, 0.1f, 1f), new Color(0.7f, 0.7f, 0.7f, 1f), "",
            "landscapeDepth", 7f, 3f, "", "landscapeOutlineUp", 0.25f, 0.75f, "", "texture1Mode", 2, 1, "",
            "texture2Mode", 1, 2, "", "gradientOffset", new Vector2(1f, 2f), new Vector2(-3f, 4f), "overrideGradient",
            "gradientAngle", 45f, 90f, "overrideGradient", "gradientScale", 2f, 3f, "overrideGradient",
            "texture1Offset", new Vector2(1f, 1f), new Vector2(2f, 2f), "overrideTextures",
            "texture1Angle", 30f, 60f, "overrideTextures", "texture1Scale", 4f, 5f, "overrideTextures",
            "texture2Offset", new Vector2(3f, 3f), new Vector2(4f, 4f), "overrideTextures",
            "texture2Angle", 15f, 20f, "overrideTextures", "texture2Scale", 6f, 7f, "overrideTextures",
            "shadeType", 1, 2, "", "shadeColor1", new Color(1f, 1f, 0f, 1f), new Color(1f, 0f, 1f, 1f), "",
            "shadeColor2", new Color(0f, 0f, 0f, 0.5f), new Color(0.2f, 0.2f, 0.2f, 1f), "",
            "shadeAngle", 90f, 270f, "overrideShade", "shadeOffset", 0.25f, 0.75f, "overrideShade",
            "shadeSize", 5f, 2f, "overrideShade", "shadeSoftness", 2f, 4f, "", "physicsType", 2, 3, "",
            "physicsInEditor", true, false, "", "physicsConvex", true, false, "", "physicsDepth", 50f, 25f, "",
            "physicsThickness", 2f, 3f, "", "antialiasingWidth", 0.25f, 1.5f, "overrideAntialiasing",
            "outlineWidth", 2f, 3f, "", "outlineTextureLength", 5f, 6f, "", "optimizeAngle", 7f, 9f, "",
            "optimizeVertices", true, false, "",
        };

        static string Capital(string name)
        {
            return char.ToUpperInvariant(name[0]) + name.Substring(1);
        }

        static void Set(VectorShape shape, string name, object value)
        {
            typeof(VectorShape).GetMethod("Set" + Capital(name)).Invoke(shape, new[] { value });
        }

        static object Get(VectorShape shape, string name)
        {
            return typeof(VectorShape).GetMethod("Get" + Capital(name)).Invoke(shape, null);
        }

        static object Field(object owner, string name)
        {
            return owner.GetType().GetField(name).GetValue(owner);
        }

        static void SetField(object owner, string name, object value)
        {
            owner.GetType().GetField(name).SetValue(owner, value);
        }

        [EngineCheck]
        public void WithoutAStyleEverySettingIsTheShapesOwn()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Own");
            for (int i = 0; i < kSettings.Length; i += 4)
            {
                var name = (string)kSettings[i];
                Set(shape, name, kSettings[i + 1]);
                Assert.AreEqual(kSettings[i + 1], Field(shape, name), name + " stored");
                Assert.AreEqual(kSettings[i + 1], Get(shape, name), name + " read back");
            }
            Assert.IsTrue(shape.GetComponent<MeshFilter>() == null, "no setter refreshes the shape");
        }

        [EngineCheck]
        public void WithAStyleSettingsReadTheStyleAndWriteThrough()
        {
            MakeMainCamera(10f);
            VectorShapeStyle style = ScriptableObject.CreateInstance<VectorShapeStyle>();
            VectorShape shape = MakeShape("Styled");
            VectorShape other = MakeShape("Also styled");
            VectorShape unstyled = MakeShape("Unstyled");
            shape.SetStyle(style);
            other.SetStyle(style);
            for (int i = 0; i < kSettings.Length; i += 4)
            {
                var name = (string)kSettings[i];
                var flag = (string)kSettings[i + 3];
                SetField(style, name, kSettings[i + 2]);
                Assert.AreEqual(kSettings[i + 2], Get(shape, name), name + " reads the style");
                Set(shape, name, kSettings[i + 1]);
                Assert.AreEqual(kSettings[i + 1], Field(shape, name), name + " stored in the shape");
                Assert.AreEqual(kSettings[i + 1], Field(style, name), name + " written through to the style");
                if (flag.Length == 0)
                    continue;
                SetField(shape, flag, true);
                Set(shape, name, kSettings[i + 2]);
                Assert.AreEqual(kSettings[i + 2], Get(shape, name), name + " reads the own value under " + flag);
                Assert.AreEqual(kSettings[i + 1], Field(style, name), name + ": the style keeps its value under " + flag);
                SetField(shape, flag, false);
            }
            Assert.IsTrue(other.GetComponent<MeshFilter>() != null && other.GetComponent<MeshFilter>().sharedMesh != null,
                          "the style's change refreshed every shape using it");
            Assert.IsTrue(unstyled.GetComponent<MeshFilter>() == null, "a shape without the style is left alone");
            OrvelEngine.Object.DestroyImmediate(style);
            Assert.AreEqual(kSettings[1], Get(shape, (string)kSettings[0]), "a destroyed style counts as none");
        }

        [EngineCheck]
        public void APhysicsOffsetOnAStyledShapeGoesUnclampedToTheStyleWithoutARefresh()
        {
            MakeMainCamera(10f);
            VectorShapeStyle style = ScriptableObject.CreateInstance<VectorShapeStyle>();
            VectorShape shape = MakeShape("Offset");
            shape.SetStyle(style);
            shape.SetPhysicsOffset(5000f);
            Assert.AreEqual(1000f, shape.physicsOffset, "the shape clamps");
            Assert.AreEqual(5000f, style.physicsOffset, "the style takes the argument");
            Assert.IsTrue(shape.GetComponent<MeshFilter>() == null, "nothing is refreshed");
            OrvelEngine.Object.DestroyImmediate(style);
        }

        [EngineCheck]
        public void ClampedSettingsStoreTheirLimits()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Clamped");
            object[] cases = { "gradientAngle", 400f, 360f, "gradientScale", 0f, 0.00001f, "shadeSize", 0f, 0.00061f,
                               "shadeSoftness", 200f, 100f, "physicsDepth", 0f, 0.0001f, "physicsOffset", -5000f, -1000f,
                               "physicsThickness", 5000f, 1000f, "antialiasingWidth", -1f, 0f, "outlineWidth", 0f, 0.0001f,
                               "outlineTextureLength", 0f, 0.001f, "landscapeOutlineUp", 2f, 1f };
            for (int i = 0; i < cases.Length; i += 3)
            {
                Set(shape, (string)cases[i], cases[i + 1]);
                Assert.AreEqual(cases[i + 2], Field(shape, (string)cases[i]), (string)cases[i] + " of " + cases[i + 1]);
            }
            shape.SetPhysicsVertexCount(0);
            Assert.AreEqual(1, shape.physicsVertexCount, "a physics vertex count of 0 or less stores 1");
        }

        [EngineCheck]
        public void TheVertexCountRoundsToTheNearestMultipleOfThePointCount()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Four points", 1f);
            int[,] cases = { { 69, 68 }, { 70, 72 }, { 1, 4 }, { 64, 64 }, { -3, 4 } };
            for (int k = 0; k < cases.GetLength(0); ++k)
            {
                shape.SetVertexCount(cases[k, 0]);
                Assert.AreEqual(cases[k, 1], shape.vertexCount, "vertex count " + cases[k, 0]);
                Assert.AreEqual(cases[k, 1], shape.GetVertexCount());
                Assert.AreEqual(cases[k, 1] / 4, shape.verticesPerSegment);
            }
            shape.vertexCountCapped = true;
            shape.SetVertexCount(200);
            Assert.AreEqual(4, shape.vertexCount, "a capped shape ignores the setter");
            Assert.AreEqual(VectorShape.kCappedVertexCount, shape.GetVertexCount(), "and reads the cap");
        }

        // A script that empties a shape and sets or reads its vertex count, or rebuilds it in any
        // of the four ways (each passes the count back to the setter first), with and without a
        // style: the count cannot be a multiple of no points, so it stays, with one error each
        // time, and the shape keeps the mesh it had.
        [EngineCheck]
        public void AShapeWithoutPointsKeepsItsVertexCountAndMeshWithAnError()
        {
            MakeMainCamera(10f);
            VectorShapeStyle style = ScriptableObject.CreateInstance<VectorShapeStyle>();
            var rebuilds = new Action<VectorShape>[] {
                shape => shape.RefreshMesh(), shape => shape.RefreshMeshWith(true, true, true),
                shape => shape.Rebuild(true, true, true), shape => shape.Rebuild(false, true, true),
                shape => MeshQuickRefresh.Refresh(shape, true, true, true, 0, MeshQuickRefresh.kHalf),
            };
            ListenToLog();
            foreach (bool styled in new[] { false, true })
            {
                string what = styled ? "styled: " : "own: ";
                VectorShape shape = MakeSquareShape(styled ? "Styled empty" : "Empty", 1f);
                if (styled)
                    shape.SetStyle(style);
                shape.SetVertexCount(64);
                shape.RefreshMesh();
                Mesh mesh = shape.GetComponent<MeshFilter>().sharedMesh;
                int vertices = mesh.vertexCount;
                shape.ClearPoints();
                int before = CountLogged(kKeepsItsVertexCount);
                shape.SetVertexCount(30);
                Assert.AreEqual(before + 1, CountLogged(kKeepsItsVertexCount), what + "one error names the empty shape");
                Assert.AreEqual(64, shape.vertexCount, what + "the stored count stays");
                Assert.AreEqual(16, shape.verticesPerSegment, what + "and its share of each segment");
                Assert.AreEqual(64, shape.GetVertexCount(), what + "the count reads as it was stored");
                if (styled)
                    Assert.AreEqual(64, style.vertexCount, what + "the style keeps its count");
                for (int k = 0; k < rebuilds.Length; ++k)
                {
                    rebuilds[k](shape);
                    Assert.AreEqual(before + 2 + k, CountLogged(kKeepsItsVertexCount), what + "rebuild " + k + " says so again");
                    Assert.IsTrue(shape.GetComponent<MeshFilter>().sharedMesh == mesh, what + "rebuild " + k + " keeps the mesh");
                    Assert.AreEqual(vertices, mesh.vertexCount, what + "rebuild " + k + " leaves the mesh as it was");
                }
                shape.spline = Square(1f);
                shape.SetVertexCount(30);
                Assert.AreEqual(32, shape.GetVertexCount(), what + "with points again the count is set");
            }
            OrvelEngine.Object.DestroyImmediate(style);
        }

        [EngineCheck]
        public void AStyledVertexCountRoundsUp()
        {
            MakeMainCamera(10f);
            VectorShapeStyle style = ScriptableObject.CreateInstance<VectorShapeStyle>();
            VectorShape shape = MakeShape("Eight points");
            var positions = new Vector3[8];
            for (int i = 0; i < 8; ++i)
                positions[i] = new Vector3(Mathf.Cos(i * Mathf.PI / 4f), Mathf.Sin(i * Mathf.PI / 4f), 0f);
            shape.spline = new ShapeSpline(positions, new Vector3[16], new bool[8], new float[] { 1, 1, 1, 1, 1, 1, 1, 1 });
            shape.style = style;
            style.vertexCount = 65;
            Assert.AreEqual(72, shape.GetVertexCount(), "65 read through a style of an 8-point shape");
            shape.overrideVertexCount = true;
            Assert.AreEqual(64, shape.GetVertexCount(), "the own value under the override");
            OrvelEngine.Object.DestroyImmediate(style);
        }
    }
}
