// The parts of the toolkit's drawing that are plain arithmetic: a widget's geometry buffer, the
// draw call's quad indices and its limits, the clip parameters, pivots, pixel snapping, widget
// measuring and the screen root's and pixel camera's sizes.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class GeometryTests
    {
        static UIWidgetGeometry TwoQuads()
        {
            UIWidgetGeometry g = new UIWidgetGeometry();
            for (int quad = 0; quad < 2; ++quad)
            {
                g.vertices.Append(new Vector3(quad, 0f, 0f));
                g.vertices.Append(new Vector3(quad, -1f, 0f));
                g.vertices.Append(new Vector3(quad + 1f, -1f, 0f));
                g.vertices.Append(new Vector3(quad + 1f, 0f, 0f));
                for (int i = 0; i < 4; ++i)
                {
                    g.texCoords.Append(new Vector2(i, quad));
                    g.colors.Append(new Color32(255, 0, 0, 255));
                }
            }
            return g;
        }

        [Test]
        public void GeometryMovesIntoPanelSpaceWithOneNormalAndTangent()
        {
            UIWidgetGeometry g = TwoQuads();
            Assert.IsTrue(g.isFilled);
            Assert.IsFalse(g.isInPanelSpace);
            g.ShiftBy(new Vector3(-0.5f, 0.5f, 0f));
            g.ToPanelSpace(Matrix4x4.TRS(new Vector3(10f, 20f, 0f), Quaternion.identity, Vector3.one));
            Assert.IsTrue(g.isInPanelSpace);
            Assert.AreEqual(8, g.panelVertices.count);
            Vector3 first = new Vector3(0f, 0f, 0f);
            Assert.IsTrue((first + new Vector3(9.5f, 20.5f, 0f)).Equals(g.panelVertices[0]));
            Assert.IsTrue(new Vector3(11.5f, 20.5f, 0f).Equals(g.panelVertices[7]));

            UIWidgetGeometry scaled = TwoQuads();
            scaled.ToPanelSpace(Matrix4x4.TRS(Vector3.zero, Quaternion.identity, new Vector3(100f, 40f, 1f)));
            Assert.IsTrue(new Vector3(0f, 0f, -1f).Equals(scaled.panelNormal));
            Assert.IsTrue(new Vector4(1f, 0f, 0f, -1f).Equals(scaled.panelTangent));
        }

        [Test]
        public void AppendingAddsNormalsOnlyWhenAskedAndNothingAfterEmptying()
        {
            UIWidgetGeometry g = TwoQuads();
            g.ToPanelSpace(Matrix4x4.identity);
            UIArrayList<Vector3> v = new UIArrayList<Vector3>();
            UIArrayList<Vector2> u = new UIArrayList<Vector2>();
            UIArrayList<Color32> c = new UIArrayList<Color32>();
            UIArrayList<Vector3> n = new UIArrayList<Vector3>();
            UIArrayList<Vector4> t = new UIArrayList<Vector4>();
            g.AppendTo(v, u, c, null, null);
            Assert.AreEqual(8, v.count);
            Assert.AreEqual(8, u.count);
            Assert.AreEqual(8, c.count);
            g.AppendTo(v, u, c, n, t);
            Assert.AreEqual(16, v.count);
            Assert.AreEqual(8, n.count);
            Assert.AreEqual(8, t.count);
            Assert.IsTrue(g.panelNormal.Equals(n[7]));
            g.Empty();
            Assert.IsFalse(g.isFilled);
            Assert.IsFalse(g.isInPanelSpace);
            g.AppendTo(v, u, c, null, null);
            Assert.AreEqual(16, v.count);
        }

        [Test]
        public void QuadIndicesAndTheDrawCallsLimits()
        {
            int[] indices = UIMeshBatch.QuadIndices(8);
            Assert.AreEqual("0,1,2,2,3,0,4,5,6,6,7,4", string.Join(",", System.Array.ConvertAll(indices, i => i.ToString())));
            Assert.IsTrue(UIMeshBatch.IsDrawableGeometry(64996, 64996, 64996));
            Assert.IsFalse(UIMeshBatch.IsDrawableGeometry(65000, 65000, 65000));
            Assert.IsFalse(UIMeshBatch.IsDrawableGeometry(8, 7, 8));
            Assert.IsFalse(UIMeshBatch.IsDrawableGeometry(8, 8, 4));
            Assert.IsFalse(UIMeshBatch.IsDrawableGeometry(6, 6, 6));
            Assert.IsFalse(UIMeshBatch.IsDrawableGeometry(0, 0, 0));
        }

        [Test]
        public void ClipSharpnessFollowsTheFeather()
        {
            Vector4 r = new Vector4(10f, 20f, 100f, 50f);
            Assert.IsTrue(new Vector4(1000f, 10f, 0f, 0f).Equals(UIMeshBatch.ClipSharpness(r, new Vector2(0f, 5f))));
            Assert.IsTrue(new Vector4(5f, 1000f, 0f, 0f).Equals(UIMeshBatch.ClipSharpness(r, new Vector2(20f, 0f))));
        }

        [Test]
        public void PivotShiftsAndRectangleCorners()
        {
            PaddedWidget w = new GameObject("w").AddComponent<PaddedWidget>();
            Assert.IsTrue(new Vector2(-0.5f, 0.5f).Equals(w.pivotShift));
            w.pivot = WidgetPivot.TopLeft;
            Assert.IsTrue(new Vector2(0f, 0f).Equals(w.pivotShift));
            w.pivot = WidgetPivot.BottomRight;
            Assert.IsTrue(new Vector2(-1f, 1f).Equals(w.pivotShift));

            // Equal padding on opposite sides keeps the Middle pivot's shift at (-0.5, 0.5).
            PaddedWidget padded = new GameObject("padded").AddComponent<PaddedWidget>();
            padded.extent = new Vector2(100f, 40f);
            padded.padding = new Vector4(1f, 2f, 1f, 2f);
            Assert.IsTrue(new Vector2(-0.5f, 0.5f).Equals(padded.pivotShift));
            Vector3[] corners = UIMathUtility.WidgetWorldCorners(padded);
            Vector3[] expected = { new Vector3(-51f, 22f, 0f), new Vector3(-51f, -22f, 0f), new Vector3(51f, -22f, 0f),
                                   new Vector3(51f, 22f, 0f) };
            for (int i = 0; i < 4; ++i)
                Assert.IsTrue(expected[i].Equals(corners[i]), "corner " + i + ": " + corners[i]);
        }

        [Test]
        public void ChangingThePivotKeepsTheRectangleOnScreen()
        {
            GameObject go = new GameObject("w");
            PaddedWidget w = go.AddComponent<PaddedWidget>();
            go.transform.localScale = new Vector3(100f, 40f, 1f);
            go.transform.localPosition = new Vector3(10f, 20f, 3f);
            Vector3 before = UIMathUtility.WidgetWorldCorners(w)[0];
            w.pivot = WidgetPivot.TopLeft;
            Vector3 after = UIMathUtility.WidgetWorldCorners(w)[0];
            Assert.IsTrue(before.Equals(after), before + " moved to " + after);
            Assert.IsTrue(new Vector3(-40f, 40f, 3f).Equals(go.transform.localPosition), go.transform.localPosition.ToString());
        }

        [Test]
        public void SnappingGivesWholePixelsAndCentresOddSizes()
        {
            GameObject go = new GameObject("w");
            PaddedWidget w = go.AddComponent<PaddedWidget>();
            go.transform.localScale = new Vector3(101.4f, 50.2f, 1f);
            go.transform.localPosition = new Vector3(10.2f, 3.7f, 0.4f);
            w.SnapToPixels();
            Assert.IsTrue(new Vector3(101f, 50f, 1f).Equals(go.transform.localScale));
            Assert.IsTrue(new Vector3(10.5f, 4f, 0f).Equals(go.transform.localPosition), go.transform.localPosition.ToString());

            GameObject plain = new GameObject("plain");
            plain.transform.localPosition = new Vector3(1.4f, 2.6f, 0f);
            GameObject child = UIUtility.CreateChild(plain);
            child.AddComponent<PaddedWidget>();
            child.transform.localScale = new Vector3(3.2f, 4.4f, 1f);
            GameObject grandchild = UIUtility.CreateChild(child);
            grandchild.transform.localPosition = new Vector3(0.3f, 0.3f, 0f);
            UIUtility.SnapHierarchyToPixels(plain.transform);
            Assert.IsTrue(new Vector3(1f, 3f, 0f).Equals(plain.transform.localPosition));
            Assert.IsTrue(new Vector3(3f, 4f, 1f).Equals(child.transform.localScale));
            Assert.IsTrue(new Vector3(0.3f, 0.3f, 0f).Equals(grandchild.transform.localPosition), "below a widget nothing is visited");
        }

        [Test]
        public void DepthsCompareAndCreatedWidgetsTakeTheNextOne()
        {
            GameObject root = new GameObject("root");
            root.layer = 5;
            Assert.AreEqual(0, UIUtility.NextFreeDepth(root));
            PaddedWidget a = UIUtility.CreateWidget<PaddedWidget>(root);
            Assert.AreEqual(0, a.depth);
            a.depth = 3;
            PaddedWidget b = UIUtility.CreateWidget<PaddedWidget>(root);
            Assert.AreEqual(4, b.depth);
            Assert.IsTrue(new Vector3(100f, 100f, 1f).Equals(b.transform.localScale));
            Assert.AreEqual(5, b.gameObject.layer);
            Assert.AreEqual("OrvelUITests.PaddedWidget", b.gameObject.name);
            b.depth = 7;
            GameObject hidden = UIUtility.CreateChild(root);
            hidden.AddComponent<PaddedWidget>().depth = 20;
            hidden.SetActive(false);
            Assert.AreEqual(8, UIUtility.NextFreeDepth(root), "inactive widgets do not count");
            Assert.AreEqual(1, UIWidget.CompareDepth(b, a));
            Assert.AreEqual(-1, UIWidget.CompareDepth(a, b));
            Assert.AreEqual(0, UIWidget.CompareDepth(a, a));
        }

        [Test]
        public void HierarchyBoundsAndPointerDistances()
        {
            GameObject empty = new GameObject("empty");
            empty.transform.position = new Vector3(5f, 6f, 7f);
            Bounds none = UIMathUtility.HierarchyWorldBounds(empty.transform);
            Assert.IsTrue(new Vector3(5f, 6f, 7f).Equals(none.center));
            Assert.IsTrue(Vector3.zero.Equals(none.size));
            Assert.IsTrue(Vector3.zero.Equals(UIMathUtility.HierarchyBoundsIn(empty.transform).center));

            GameObject go = new GameObject("w");
            PaddedWidget w = go.AddComponent<PaddedWidget>();
            w.extent = new Vector2(100f, 40f);
            Bounds own = UIMathUtility.HierarchyBoundsIn(go.transform);
            Assert.IsTrue(Vector3.zero.Equals(own.center), own.center.ToString());
            Assert.IsTrue(new Vector3(100f, 40f, 0f).Equals(own.size), own.size.ToString());
            w.enabled = false;
            Assert.IsTrue(Vector3.zero.Equals(UIMathUtility.HierarchyBoundsIn(go.transform).size));

            Assert.AreEqual(1f, UIMathUtility.SegmentDistance(new Vector2(0f, 1f), Vector2.zero, new Vector2(2f, 0f)));
            Assert.AreEqual(1f, UIMathUtility.SegmentDistance(new Vector2(3f, 0f), Vector2.zero, new Vector2(2f, 0f)));
            Assert.AreEqual(1f, UIMathUtility.SegmentDistance(new Vector2(-1f, 0f), Vector2.zero, new Vector2(2f, 0f)));
            Vector2[] square = { Vector2.zero, new Vector2(0f, 10f), new Vector2(10f, 10f), new Vector2(10f, 0f) };
            Assert.AreEqual(0f, UIMathUtility.QuadScreenDistance(square, new Vector2(5f, 5f)));
            Assert.AreEqual(5f, UIMathUtility.QuadScreenDistance(square, new Vector2(13f, 14f)));
        }

        [Test]
        public void ScreenRootHeightsAndThePixelCamerasSize()
        {
            UIScreenRoot root = new GameObject("root").AddComponent<UIScreenRoot>();
            Assert.AreEqual(720, root.layoutHeight);
            Assert.AreEqual(1.125f, root.UnitsPerPixelAt(640));
            root.heightMode = HeightMode.PixelExact;
            Assert.AreEqual(1f, root.UnitsPerPixelAt(1536));
            Assert.AreEqual(0.75f, root.UnitsPerPixelAt(2048));
            Assert.AreEqual(320f / 240f, root.UnitsPerPixelAt(240));
            Assert.AreEqual(160f, root.UnitsPerPixelAt(0), "a height of 0 counts as 2");
            Assert.AreEqual(160f, root.UnitsPerPixelAt(1));

            Assert.AreEqual(320f, UIPixelCamera.OrthographicSizeFor(new Rect(0f, 0f, 1f, 1f), 640, 1f));
            Assert.AreEqual(160f, UIPixelCamera.OrthographicSizeFor(new Rect(0f, 0f, 1f, 0.5f), 640, 1f));
            Assert.AreEqual(640f, UIPixelCamera.OrthographicSizeFor(new Rect(0f, 0f, 1f, 1f), 640, 2f));
        }
    }
}
