// The render-queue setter's material copies and the jitter test's point moves.
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class SmallShapeComponentChecks : EngineChecks
    {
        const string kBodyMaterial = "VectorShapes/ShapeBody";

        [EngineCheck]
        public void ApplyReusesItsCopyAndAddToRenderQueueMakesANewOne()
        {
            GameObject holder = Make("Queue");
            var renderer = holder.AddComponent<MeshRenderer>();
            var source = (Material)Resources.Load(kBodyMaterial);
            Assert.IsTrue(source != null, "the body material loads");
            renderer.sharedMaterial = source;
            var setter = holder.AddComponent<RenderQueueSetter>();
            setter.renderQueue = 3100;
            setter.Apply();
            Material first = setter.ownMaterial;
            Assert.IsTrue(first != null && first != source, "a copy of the shared material");
            Assert.AreEqual(3100, first.renderQueue, "its render queue");
            Assert.IsTrue(renderer.sharedMaterial == first, "the renderer uses the copy");
            setter.renderQueue = 3200;
            setter.Apply();
            Assert.IsTrue(setter.ownMaterial == first, "a second Apply reuses the copy");
            Assert.AreEqual(3200, first.renderQueue, "and only updates its queue");

            setter.AddToRenderQueue(5);
            Assert.IsTrue(setter.ownMaterial != null && setter.ownMaterial != first, "AddToRenderQueue makes a new copy");
            Assert.AreEqual(3205, setter.ownMaterial.renderQueue, "with the added queue");
            Assert.IsTrue(renderer.sharedMaterial == setter.ownMaterial, "which the renderer uses");
            Assert.IsTrue(source.renderQueue != 3205, "the source material is untouched");
        }

        [EngineCheck]
        public void TheJitterMovesXAndYByOneAmountAndFlattensEveryPointButTheLast()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Jitter", 2f);
            for (int i = 0; i < shape.GetPointCount(); ++i)
                shape.SetPointPosition(i, shape.GetPointPosition(i) + new Vector3(0f, 0f, 1f));
            var before = new Vector3[shape.GetPointCount()];
            for (int i = 0; i < before.Length; ++i)
                before[i] = shape.GetPointPosition(i);
            var jitter = shape.gameObject.AddComponent<ShapeJitterTest>();
            jitter.shape = shape;
            jitter.Jitter();
            for (int i = 0; i < before.Length - 1; ++i)
            {
                Vector3 now = shape.GetPointPosition(i);
                float dx = now.x - before[i].x;
                Near(dx, now.y - before[i].y, 1e-5f, "point " + i + " moves y as x");
                Assert.IsTrue(Mathf.Abs(dx) <= 0.25f, "point " + i + " moves at most a quarter");
                Assert.AreEqual(0f, now.z, "point " + i + " at z 0");
            }
            Assert.AreEqual(before[before.Length - 1], shape.GetPointPosition(before.Length - 1), "the last point stays");
        }
    }
}
