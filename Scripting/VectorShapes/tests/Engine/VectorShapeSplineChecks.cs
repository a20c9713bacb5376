// The spline adapter over a shape: identity, the refreshes and their cursor, the interface's
// value rules, point facets and the merge of a closing point; the scene helpers' destruction.
using System.Collections;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class VectorShapeSplineChecks : EngineChecks
    {
        // A fill facet that is not an engine object.
        sealed class PlainFill : ISplineFill
        {
            public void SetGradientOffset(Vector2 offset) {}
            public Vector2 GetGradientOffset() { return new Vector2(0f, 0f); }
            public void SetGradientScale(float scale) {}
            public float GetGradientScale() { return 1f; }
            public void SetGradientAngle(float angle) {}
            public float GetGradientAngle() { return 0f; }
            public Color GetColor1() { return new Color(0f, 0f, 0f, 1f); }
            public void SetColor1(Color color) {}
            public void SetColor2(Color color) {}
            public Color GetColor2() { return new Color(0f, 0f, 0f, 1f); }
            public void SetOverride(bool value) {}
            public bool GetOverride() { return false; }
        }

        [EngineCheck]
        public void FacetsMustBeScriptableObjectsAndAQuickRefreshNeedsAMeshFilter()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Facets", 2f);
            ISpline spline = SplineFactory.Wrap(shape);
            ISplineFill fill = spline.GetFill();
            Assert.Throws<System.InvalidCastException>(() => spline.SetFill(new PlainFill()));
            Assert.IsTrue(spline.GetFill() == fill, "nothing is stored");
            spline.SetExtraFill(null);
            Assert.IsNull(spline.GetExtraFill(), "null may be stored");

            Assert.IsTrue(shape.GetComponent<MeshFilter>() == null, "a shape not built yet has no mesh filter");
            int cursor = MeshQuickRefresh.Refresh(shape, true, true, false, 0, MeshQuickRefresh.kHalf);
            Assert.IsTrue(cursor > 0, "the cache refill still advances");
            Assert.IsTrue(shape.GetComponent<MeshFilter>() == null, "and no mesh filter or mesh is made");
        }

        static VectorShape Pentagon(VectorShape shape)
        {
            var positions = new Vector3[5];
            for (int i = 0; i < 5; ++i)
                positions[i] = new Vector3(Mathf.Cos(i * 1.2566371f) * 3f, Mathf.Sin(i * 1.2566371f) * 3f, 0f);
            shape.spline = new ShapeSpline(positions, new Vector3[10], new bool[5], new[] { 1f, 1f, 1f, 1f, 1f });
            return shape;
        }

        [EngineCheck]
        public void TwoWrapsOfOneShapeShareAnIdAndOtherShapesDiffer()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("One", 2f);
            VectorShape other = MakeSquareShape("Other", 2f);
            ISpline a = SplineFactory.Wrap(shape);
            ISpline b = SplineFactory.Wrap(shape);
            Assert.IsTrue(a != b, "two adapters");
            Assert.AreEqual(a.GetShapeId(), b.GetShapeId(), "one key for one shape");
            Assert.IsFalse(a.GetShapeId() == SplineFactory.Wrap(other).GetShapeId(), "another shape, another key");
            Assert.IsNull(SplineFactory.Wrap(null), "no shape, no adapter");
            Assert.IsNull(a.GetExtraFill(), "no extra fill");
            Assert.IsTrue(a.GetFill() != null && a.GetOutline() != null, "fill and outline facets");
            Assert.AreEqual(1, a.GetKind(), "kind");
        }

        [EngineCheck]
        public IEnumerator RefreshingADestroyedShapeDestroysOnlyTheAdapter()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Gone", 2f);
            VectorShape kept = MakeSquareShape("Kept", 2f);
            var adapter = (VectorShapeSpline)SplineFactory.Wrap(shape);
            var keptAdapter = (VectorShapeSpline)SplineFactory.Wrap(kept);
            OrvelEngine.Object.DestroyImmediate(shape);
            adapter.RefreshMesh(true, true);
            Assert.IsTrue(adapter != null, "RefreshMesh on a gone shape does nothing");
            adapter.Refresh(false);
            yield return null;
            Assert.IsTrue(adapter == null, "the adapter destroyed itself");
            Assert.IsTrue(keptAdapter != null && kept != null, "other adapters and shapes stay");
            Assert.IsTrue(adapter.fill != null, "its facets are left alone");
        }

        [EngineCheck]
        public void TheQuickRefreshRefillsHalfTheCacheAndWrapsItsCursor()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Quick", 2f);
            shape.vertexCount = 64;
            shape.RefreshMesh();
            var adapter = (VectorShapeSpline)SplineFactory.Wrap(shape);
            shape.spline.normalCache = null;
            int[] cursors = { 32, 64, 0 };
            for (int i = 0; i < cursors.Length; ++i)
            {
                adapter.RefreshMeshWithOptions(true, true, false, true);
                Assert.AreEqual(cursors[i], adapter.normalCacheCursor, "cursor after call " + (i + 1));
            }
            Assert.AreEqual(65, shape.spline.normalCache.Length, "65 entries");
            Assert.IsFalse(shape.flattenPoints, "points are not flattened afterwards");
            Assert.IsFalse(shape.separateCoincidentPoints, "nor separated after a quick refresh");
            Vector3 expected = shape.spline.GetNormal(0.5f, new Vector3(0f, 0f, -1f));
            Near(expected, shape.spline.normalCache[32], 1e-5f, "entry 32 at parameter 32 / 64");

            shape.transform.localScale = new Vector3(0f, 1f, 1f);
            adapter.normalCacheCursor = 32;
            adapter.RefreshMeshWithOptions(true, true, false, true);
            Assert.AreEqual(32, adapter.normalCacheCursor, "a zero scale keeps the cursor");
        }

        [EngineCheck]
        public void AQuickRefreshLeavesUvsAloneOnlyWhenAskedTo()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Uvs", 2f);
            shape.texture1Mode = VectorShape.kTextureOnFill;
            shape.RefreshMesh();
            var adapter = (VectorShapeSpline)SplineFactory.Wrap(shape);
            adapter.SetRebuildTriangles(true);
            adapter.RefreshMeshWithOptions(true, true, false, true);
            Mesh mesh = shape.GetComponent<MeshFilter>().sharedMesh;
            Assert.AreEqual(mesh.vertexCount, mesh.uv.Length, "a cleared mesh gets its uvs back when uvs are not skipped");
        }

        [EngineCheck]
        public void TheInterfaceClampsFactorsAndCountsPointsAndSegments()
        {
            MakeMainCamera(10f);
            VectorShape shape = Pentagon(MakeShape("Five"));
            ISpline spline = SplineFactory.Wrap(shape);
            spline.SetSplineFactor(1.5f);
            Assert.AreEqual(1f, spline.GetSplineFactor(), "1.5 stores 1");
            spline.SetSplineFactor(-2f);
            Assert.AreEqual(0f, spline.GetSplineFactor(), "-2 stores 0");
            spline.SetVerticesPerSegment(0);
            Assert.AreEqual(5, shape.GetVertexCount(), "0 per segment gives the point count");
            Assert.AreEqual(1, spline.GetVerticesPerSegment(), "one per segment");

            ISplinePoint seven = spline.GetPoint(7);
            Assert.AreEqual(7, seven.GetIndex(), "the index is kept");
            Assert.AreEqual(shape.GetPointPosition(2), seven.GetPosition(), "and wrapped when read");
            Assert.IsTrue(spline.GetPoint(1) != spline.GetPoint(1), "a new facet per call");

            spline.SetForceFillFringe(true);
            Assert.IsTrue(shape.forceFillFringe && !shape.flipTriangles, "forcing the fill fringe flips nothing");

            VectorShape second = MakeSquareShape("Second", 1f);
            spline.SetShape(second);
            Assert.IsTrue(spline.GetShape() == second, "the adapter takes the new shape");
            spline.GetFill().SetColor1(new Color(1f, 0f, 0f, 1f));
            Assert.AreEqual(new Color(1f, 0f, 0f, 1f), shape.fillColor1, "the fill facet keeps the old shape");
        }

        [EngineCheck]
        public void MergingTheClosingPointRemovesTheLastOne()
        {
            MakeMainCamera(10f);
            VectorShape shape = Pentagon(MakeShape("Closing"));
            Vector3 first = shape.GetPointPosition(0);
            shape.SetPointPosition(4, first + new Vector3(0.005f, 0f, 0f));
            Vector3 last = shape.GetPointWorldPosition(4);
            ISpline spline = SplineFactory.Wrap(shape);
            Assert.AreEqual(4, spline.MergeWithPrevious(3, 0.01f, false), "index 3 is not merged");
            Assert.AreEqual(5, spline.GetPointCount(), "nothing changed");
            Assert.AreEqual(0, spline.MergeWithPrevious(0, 0.01f, false), "index 0 merges");
            Assert.AreEqual(4, spline.GetPointCount(), "the last point is gone");
            Near(last, shape.GetInCtrlWorldPosition(0), 1e-5f, "the first point's in handle ends at it");
            Assert.IsFalse(shape.GetNatural(0), "the merged point is a corner");
        }

        [EngineCheck]
        public IEnumerator DestroyingAnObjectWithMeshesFreesTheMeshesAtOnceAndTheObjectAtTheFrameEnd()
        {
            MakeMainCamera(10f);
            int meshesBefore = OrvelEngine.Object.FindObjectsOfType(typeof(Mesh)).Length;
            var root = new GameObject("Root");
            VectorShape a = MakeSquareShape("A", 1f);
            VectorShape b = MakeSquareShape("B", 1f);
            a.transform.parent = root.transform;
            b.transform.parent = root.transform;
            a.RefreshMesh();
            b.RefreshMesh();
            Mesh meshA = a.GetComponent<MeshFilter>().sharedMesh;
            Mesh meshB = b.GetComponent<MeshFilter>().sharedMesh;
            var shared = new Mesh();
            GameObject plain = Make("Plain");
            plain.AddComponent<MeshFilter>().sharedMesh = shared;
            plain.transform.parent = root.transform;
            SceneUtility.DestroyObjectWithMeshes(root);
            Assert.IsTrue(meshA == null && meshB == null, "both shape meshes are destroyed at once");
            Assert.IsTrue(shared != null, "a mesh no shape made is left alone");
            Assert.IsTrue(root != null, "the object stays until the frame ends");
            yield return null;
            Assert.IsTrue(root == null, "then it is gone");
            OrvelEngine.Object.DestroyImmediate(shared);
            Assert.AreEqual(meshesBefore, OrvelEngine.Object.FindObjectsOfType(typeof(Mesh)).Length, "no mesh is left over");
        }

        [EngineCheck]
        public void HierarchyPathsAndClosingDuplicates()
        {
            GameObject root = Make("Root");
            GameObject child = Make("Child");
            GameObject grandchild = Make("Leaf");
            child.transform.parent = root.transform;
            grandchild.transform.parent = child.transform;
            Assert.AreEqual("Root", SceneUtility.GetHierarchyPath(root.transform), "a root is its name");
            Assert.AreEqual("Root/Child/Leaf", SceneUtility.GetHierarchyPath(grandchild.transform), "three names");
            Assert.IsTrue(SceneUtility.FindChild(root, "Child") == child, "a direct child by name");
            Assert.IsNull(SceneUtility.FindChild(root, "Leaf"), "not a grandchild");

            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Three");
            var positions = new[] { new Vector3(0f, 0f, 0f), new Vector3(1f, 0f, 0f), new Vector3(0f, 0f, 0f) };
            shape.spline = new ShapeSpline(positions, new Vector3[6], new bool[3], new[] { 1f, 1f, 1f });
            Assert.IsTrue(SceneUtility.RemoveClosingDuplicate(shape, false), "the repeat is removed");
            Assert.AreEqual(2, shape.GetPointCount(), "two points left");
            Assert.IsFalse(SceneUtility.RemoveClosingDuplicate(shape, false), "two points are left alone");
        }
    }
}
