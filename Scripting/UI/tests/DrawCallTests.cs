// The draw call's mesh: two meshes alternating, indices built once per quad count, the vertex
// limit and malformed geometry refused with an error and an empty mesh, never an exception.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class DrawCallTests
    {
        static UIMeshBatch NewDrawCall(Material material)
        {
            UIMeshBatch drawCall = new GameObject("draw call").AddComponent<UIMeshBatch>();
            drawCall.baseMaterial = material;
            return drawCall;
        }

        static void FillQuads(int quads, UIArrayList<Vector3> v, UIArrayList<Vector2> uv, UIArrayList<Color32> c)
        {
            v.MakeEmpty();
            uv.MakeEmpty();
            c.MakeEmpty();
            for (int i = 0; i < quads * 4; ++i)
            {
                v.Append(new Vector3(i, 0f, 0f));
                uv.Append(Vector2.zero);
                c.Append(new Color32(255, 255, 255, 255));
            }
        }

        [Test]
        public void RebuildsAlternateTheMeshesAndKeepTheTrianglesOfAnUnchangedCount()
        {
            UIMeshBatch drawCall = NewDrawCall(UIScene.NewMaterial("A"));
            UIArrayList<Vector3> v = new UIArrayList<Vector3>();
            UIArrayList<Vector2> uv = new UIArrayList<Vector2>();
            UIArrayList<Color32> c = new UIArrayList<Color32>();
            FillQuads(2, v, uv, c);
            drawCall.SetGeometry(v, null, null, uv, c);
            Assert.IsFalse(drawCall.currentMeshIsA, "the first rebuild fills the second mesh");
            Mesh first = drawCall.currentMesh;
            Assert.AreEqual("0,1,2,2,3,0,4,5,6,6,7,4", string.Join(",", System.Array.ConvertAll(first.triangles, i => i.ToString())));
            FillQuads(2, v, uv, c);
            drawCall.SetGeometry(v, null, null, uv, c);
            Assert.IsTrue(drawCall.currentMeshIsA);
            Assert.AreEqual(8, drawCall.currentMesh.vertexCount);
            FillQuads(2, v, uv, c);
            drawCall.SetGeometry(v, null, null, uv, c);
            Assert.IsTrue(drawCall.currentMesh == first);
            Assert.AreEqual(12, drawCall.currentMesh.triangles.Length, "kept without being assigned again");
            Assert.AreEqual(4, drawCall.triangleCount);
            Assert.IsTrue(drawCall.GetComponent<MeshFilter>().sharedMesh == first);
            Assert.IsNotNull(drawCall.GetComponent<MeshRenderer>());
        }

        [Test]
        public void TheLargestDrawableMeshAndTheFirstRefusedOne()
        {
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            ManyQuadsWidget many = UIUtility.CreateChild(panel.gameObject).AddComponent<ManyQuadsWidget>();
            many.quadMaterial = material;
            many.quadCount = 16249;
            EngineHost.StepFrames(1);
            UIMeshBatch drawCall = UIScene.DrawCallOf(panel, material);
            Assert.AreEqual(64996, drawCall.currentMesh.vertexCount);

            using (LogRecorder log = new LogRecorder())
            {
                many.quadCount = 16250;
                many.FlagChanged();
                EngineHost.StepFrames(1);
                Assert.AreEqual(1, log.errors.Count, "one error per rebuild");
                Assert.IsTrue(log.errors[0].Contains("65000"), log.errors[0]);
                Assert.AreEqual(0, drawCall.GetComponent<MeshFilter>().sharedMesh.vertexCount);
                EngineHost.StepFrames(1);
                Assert.AreEqual(1, log.errors.Count, "nothing changed, nothing rebuilt");
                many.FlagChanged();
                EngineHost.StepFrames(1);
                Assert.AreEqual(2, log.errors.Count);
            }
        }

        [Test]
        public void ListsOfUnequalLengthOrPartQuadsEmptyTheMeshWithAnError()
        {
            UIMeshBatch drawCall = NewDrawCall(UIScene.NewMaterial("A"));
            UIArrayList<Vector3> v = new UIArrayList<Vector3>();
            UIArrayList<Vector2> uv = new UIArrayList<Vector2>();
            UIArrayList<Color32> c = new UIArrayList<Color32>();
            FillQuads(2, v, uv, c);
            drawCall.SetGeometry(v, null, null, uv, c);
            using (LogRecorder log = new LogRecorder())
            {
                FillQuads(2, v, uv, c);
                c.TakeLast();
                drawCall.SetGeometry(v, null, null, uv, c);
                Assert.AreEqual(1, log.errors.Count);
                Assert.IsTrue(log.errors[0].Contains("8"), log.errors[0]);
                Assert.AreEqual(0, drawCall.GetComponent<MeshFilter>().sharedMesh.vertexCount);
                FillQuads(2, v, uv, c);
                v.TakeLast();
                uv.TakeLast();
                c.TakeLast();
                drawCall.SetGeometry(v, null, null, uv, c);
                Assert.AreEqual(2, log.errors.Count, "seven vertices are no whole quads");
            }
        }
    }
}
