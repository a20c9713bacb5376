// A shape component in the player: what adding it creates, its defaults, the camera watcher it
// keeps on the main camera, showing and hiding, and its whole-shape transforms.
using System;
using System.Collections;
using System.Reflection;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class VectorShapeComponentChecks : EngineChecks
    {
        static readonly object[] kDefaults = {
            "physicsMaterial", null, "boxColliders", null, "style", null, "meshFilter", null, "spline", null,
            "movedPointIndices", null, "normalMaterial", null, "fringeModeMaterial", null,
            "outlineType", 1, "outlineColor1", new Color(0f, 0f, 0f, 1f), "outlineColor2", new Color(0f, 0f, 0f, 1f),
            "outlineWidth", 1f, "outlineTextureLength", 10f, "outlineColorMode", 0, "outlineOffset", 0f,
            "outlineCornerMode", 0, "fillType", 1, "landscapeDepth", 10f, "fillColor1", new Color(0.6f, 0.6f, 0.6f, 1f),
            "fillColor2", new Color(0.4f, 0.4f, 0.4f, 1f), "texture1Mode", 0, "texture2Mode", 0,
            "gradientOffset", new Vector2(-5f, 5f), "gradientAngle", 0f, "gradientScale", 0.1f,
            "texture1Offset", new Vector2(-5f, -5f), "texture1Angle", 0f, "texture1Scale", 0.1f,
            "texture2Offset", new Vector2(5f, 5f), "texture2Angle", 0f, "texture2Scale", 0.1f,
            "shadeType", 0, "shadeColor1", new Color(0.75f, 0.75f, 0.75f, 1f), "shadeColor2", new Color(0.25f, 0.25f, 0.25f, 1f),
            "shadeAngle", 180f, "shadeOffset", 0.5f, "shadeSize", 10f, "shadeSoftness", 10f, "physicsType", 0,
            "physicsInEditor", false, "physicsConvex", false, "verticesPerSegment", 0, "vertexCount", 64,
            "optimizedVertexCount", 64, "physicsVertexCount", 32, "physicsFollowsVertexCount", false,
            "physicsDepth", 100f, "physicsOffset", 0f, "physicsThickness", 1f, "builtBoxCount", 0,
            "antialiasingWidth", 0.5f, "landscapeOutlineUp", 1f, "miterLimit", 3f, "optimizeVertices", false,
            "optimizeAngle", 5f, "gridMode", 0, "gridSize", 5f, "gridColor", new Color(1f, 1f, 1f, 0.2f),
            "showGrid", true, "gridMargin", 2, "overrideGradient", false, "overrideTextures", false,
            "overrideShade", false, "overrideAntialiasing", false, "overrideVertexCount", false,
            "overridePhysicsVertexCount", false, "hideHandleGizmos", false, "flattenPoints", true,
            "separateCoincidentPoints", true, "groupRefreshFlag", false, "skipUvAssignment", false,
            "startupCoroutine", false, "startupRefreshInterval", 0.15f, "startupRefreshJitter", true,
            "fringeMaterialMode", false, "vertexCountCapped", false, "flipTriangles", false,
            "coincidentPointOffset", 0.01f, "physicsIsTrigger", false, "compensateScale", false,
        };

        [EngineCheck]
        public void ANewComponentHoldsTheDefaultsOfEveryField()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Defaults");
            for (int i = 0; i < kDefaults.Length; i += 2)
            {
                var name = (string)kDefaults[i];
                FieldInfo field = typeof(VectorShape).GetField(name);
                Assert.IsNotNull(field, "field " + name);
                object value = field.GetValue(shape);
                object expected = kDefaults[i + 1];
                if (expected == null)
                    Assert.IsTrue(value == null || value.Equals(null), name + " starts null");
                else
                    Assert.AreEqual(expected, value, name);
            }
            Assert.IsTrue(VectorShape.showOutlineGizmos && VectorShape.showMappingGizmos, "gizmo switches");
            Near(new Vector3(0f, 1f, 0f), VectorShape.perpendicularRotation * new Vector3(1f, 0f, 0f), 1e-6f,
                 "a quarter turn about the view axis");
        }

        [EngineCheck]
        public IEnumerator StartAddsTheFilterAndRendererAndTheDefaultLens()
        {
            Camera camera = MakeMainCamera(10f);
            VectorShape shape = MakeShape("Lens");
            Assert.IsTrue(shape.cameraWatcher != null, "Awake keeps a watcher on the main camera");
            Assert.IsTrue(shape.cameraWatcher == camera.GetComponent<ShapeCameraWatcher>(), "the camera's own watcher");
            yield return null;
            Assert.IsTrue(shape.GetComponent<MeshFilter>() != null, "mesh filter added");
            Assert.IsTrue(shape.GetComponent<MeshRenderer>() != null, "mesh renderer added");
            Assert.IsTrue(shape.GetComponent<MeshFilter>().sharedMesh != null, "a mesh built at start");
            Assert.IsNotNull(shape.movedPointIndices);
            Assert.AreEqual(2, shape.GetPointCount());
            Near(new Vector3(0f, -4f, 0f), shape.GetPointPosition(0), 1e-5f, "point 0");
            Near(new Vector3(0f, 4f, 0f), shape.GetPointPosition(1), 1e-5f, "point 1");
            Near(new Vector3(3f, 0f, 0f), shape.GetInCtrl(0), 1e-5f, "point 0 in handle");
            Near(new Vector3(-3f, 0f, 0f), shape.GetOutCtrl(0), 1e-5f, "point 0 out handle");
            Near(new Vector3(-3f, 0f, 0f), shape.GetInCtrl(1), 1e-5f, "point 1 in handle");
            Near(new Vector3(3f, 0f, 0f), shape.GetOutCtrl(1), 1e-5f, "point 1 out handle");
            Assert.IsTrue(shape.GetNatural(0) && shape.GetNatural(1));
            Assert.AreEqual(1f, shape.GetPointWidth(1));
        }

        [EngineCheck]
        public void ASecondShapeSharesTheCamerasOneWatcher()
        {
            Camera camera = MakeMainCamera(10f);
            VectorShape first = MakeShape("First");
            VectorShape second = MakeShape("Second");
            Assert.IsTrue(first.cameraWatcher == second.cameraWatcher);
            Assert.AreEqual(1, camera.GetComponents<ShapeCameraWatcher>().Length);
        }

        [EngineCheck]
        public IEnumerator WithoutAMainCameraAwakeAndStartLogAndCarryOn()
        {
            ListenToLog();
            VectorShape shape = MakeShape("No camera");
            Assert.IsTrue(shape.cameraWatcher == null);
            Assert.AreEqual(1, CountLogged("no main camera to keep the camera watcher on"), "Awake logs once");
            yield return null;
            Assert.AreEqual(2, shape.GetPointCount(), "the default spline all the same");
            Near(new Vector3(0f, 2f, 0f), shape.GetPointPosition(1), 1e-5f, "sized for the camera default of 5");
            Assert.IsTrue(CountLogged("there is no main camera; the default spline") >= 1, "the fallback size is logged");
        }

        [EngineCheck]
        public IEnumerator HidingAndShowingLeavesTheMeshAlone()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Shown");
            yield return null;
            Mesh mesh = shape.GetComponent<MeshFilter>().sharedMesh;
            int vertices = mesh.vertexCount;
            shape.SetRendererEnabled(false);
            Assert.IsFalse(shape.GetComponent<Renderer>().enabled, "hidden");
            Assert.IsFalse(shape.GetRendererEnabled());
            Assert.IsTrue(shape.GetComponent<MeshFilter>().sharedMesh == mesh, "same mesh");
            Assert.AreEqual(vertices, mesh.vertexCount, "same vertices");
            shape.SetRendererEnabled(true);
            Assert.IsTrue(shape.GetRendererEnabled(), "shown again");
            Assert.IsTrue(shape.GetComponent<MeshFilter>().sharedMesh == mesh, "no refresh");

            VectorShape bare = MakeShape("Bare");
            Assert.IsTrue(bare.GetComponent<Renderer>() == null, "no renderer before start");
            bare.SetRendererEnabled(true);
            Assert.IsTrue(bare.GetComponent<MeshRenderer>() != null, "showing adds a mesh renderer");
            Assert.IsTrue(bare.GetRendererEnabled());
        }

        [EngineCheck]
        public void VerticesPerSegmentOfZeroGiveTheVertexCountOfThePointCount()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Square", 1f);
            shape.SetVerticesPerSegment(0);
            Assert.AreEqual(4, shape.vertexCount, "1 is raised to the point count");
            Assert.AreEqual(1, shape.GetVerticesPerSegment());
            shape.SetVerticesPerSegment(8);
            Assert.AreEqual(32, shape.vertexCount);
        }

        [EngineCheck]
        public void CenteringThePivotKeepsTheShapeWhereItIs()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Off centre");
            var positions = new[] { new Vector3(9f, -1f, 0f), new Vector3(11f, -1f, 0f), new Vector3(11f, 1f, 0f), new Vector3(9f, 1f, 0f) };
            shape.spline = new ShapeSpline(positions, new Vector3[8], new bool[4], new[] { 1f, 1f, 1f, 1f });
            Vector3 before = shape.GetPointWorldPosition(2);
            shape.CenterPivot();
            Near(new Vector3(10f, 0f, 0f), shape.transform.position, 1e-4f, "the transform moves to the middle");
            Near(new Vector3(-1f, -1f, 0f), shape.GetPointPosition(0), 1e-4f, "points move by (-10, 0)");
            Near(before, shape.GetPointWorldPosition(2), 1e-4f, "on screen nothing moves");
        }

        [EngineCheck]
        public void ScalingMovesPointsAboutThePivotAndHandlesByTheFactor()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Scaled", 1f);
            shape.SetOutCtrl(1, new Vector3(0f, 0.5f, 0f));
            shape.ScalePoints(new Vector3(1f, 1f, 0f), 2f);
            Near(new Vector3(-3f, -3f, 0f), shape.GetPointPosition(0), 1e-5f, "point 0 about (1, 1)");
            Near(new Vector3(0f, 0.5f, 0f), shape.GetOutCtrl(1), 1e-6f, "handles are not scaled by ScalePoints");
            shape.ScaleHandles(3f);
            Near(new Vector3(0f, 1.5f, 0f), shape.GetOutCtrl(1), 1e-6f, "ScaleHandles");
            Near(new Vector3(1f, -3f, 0f), shape.GetPointPosition(1), 1e-5f, "positions kept by ScaleHandles");
        }
        [EngineCheck]
        public IEnumerator SwitchingTheMaterialModeTwiceRestoresTheFirstModesMaterial()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Modes");
            yield return null;
            shape.Rebuild(true, true, true);
            MeshRenderer renderer = shape.GetRenderer();
            Material body = renderer.sharedMaterial;
            Assert.IsTrue(body != null && body == Resources.Load("VectorShapes/ShapeBody"), "a rebuild applies the default body material");
            shape.fringeMaterialMode = true;
            shape.SwitchMaterialMode();
            Material[] fringeMode = renderer.sharedMaterials;
            Assert.AreEqual(2, fringeMode.Length, "body and fringe materials");
            Assert.IsTrue(fringeMode[0] == Resources.Load("VectorShapes/ShapeFringeModeBody"), "the fringe mode's body");
            Assert.IsTrue(fringeMode[1] == Resources.Load("VectorShapes/ShapeFringe"), "the fringe material");
            Assert.IsTrue(shape.normalMaterial == body, "the normal mode's material remembered");
            shape.fringeMaterialMode = false;
            shape.SwitchMaterialMode();
            Assert.AreEqual(1, renderer.sharedMaterials.Length);
            Assert.IsTrue(renderer.sharedMaterial == body, "restored");
            Assert.IsTrue(shape.fringeModeMaterial == fringeMode[0], "the fringe mode's body remembered in turn");
        }
    }
}
