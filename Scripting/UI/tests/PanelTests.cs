// Panels batch their widgets once a frame into one draw call per material, in depth order, and
// rebuild only what changed.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class PanelTests
    {
        static readonly Vector2 Size = new Vector2(10f, 10f);

        [Test]
        public void OneMaterialIsOneDrawCallWithItsQuadsInDepthOrder()
        {
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            UIScene.Quad(panel, material, 2, 200f, 0f, Size, Color.red);
            UIScene.Quad(panel, material, 0, 0f, 0f, Size, Color.green);
            UIScene.Quad(panel, material, 1, 100f, 0f, Size, Color.blue);
            EngineHost.StepFrames(1);
            Assert.AreEqual(1, panel.batches.count);
            UIMeshBatch drawCall = UIScene.DrawCallOf(panel, material);
            Assert.AreEqual(12, drawCall.currentMesh.vertexCount);
            Assert.AreEqual("0,100,200", UIScene.QuadXs(drawCall));
            Assert.AreEqual(0, panel.widgetList[0].depth);
            Assert.AreEqual(2, panel.widgetList[2].depth);
            Assert.AreEqual("0,1,2,2,3,0,4,5,6,6,7,4,8,9,10,10,11,8",
                            string.Join(",", System.Array.ConvertAll(drawCall.currentMesh.triangles, i => i.ToString())));
        }

        [Test]
        public void TwoMaterialsAreTwoDrawCalls()
        {
            Material a = UIScene.NewMaterial("A");
            Material b = UIScene.NewMaterial("B");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            UIScene.Quad(panel, a, 1, 0f, 0f, Size, Color.red);
            UIScene.Quad(panel, b, 0, 20f, 0f, Size, Color.red);
            EngineHost.StepFrames(1);
            Assert.AreEqual(2, panel.batches.count);
            Assert.IsNotNull(UIScene.DrawCallOf(panel, a));
            Assert.IsNotNull(UIScene.DrawCallOf(panel, b));
            Assert.AreEqual(0, panel.widgetList[0].depth);
        }

        [Test]
        public void HidingAMaterialsOnlyWidgetDestroysItsDrawCallAtTheFrameEnd()
        {
            Material a = UIScene.NewMaterial("A");
            Material b = UIScene.NewMaterial("B");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            SolidQuadWidget only = UIScene.Quad(panel, a, 0, 0f, 0f, Size, Color.red);
            UIScene.Quad(panel, b, 1, 20f, 0f, Size, Color.red);
            EngineHost.StepFrames(1);
            UIMeshBatch drawCall = UIScene.DrawCallOf(panel, a);
            Assert.IsNotNull(drawCall);
            only.alpha = 0f;
            EngineHost.StepFrames(1);
            Assert.AreEqual(1, panel.batches.count);
            Assert.IsNull(UIScene.DrawCallOf(panel, a));
            EngineHost.StepFrames(1);
            Assert.IsTrue(drawCall == null, "its object is gone after the frame");
            Assert.IsNotNull(UIScene.DrawCallOf(panel, b));
        }

        [Test]
        public void UnchangedColoursAndTinyMovesRebuildNothing()
        {
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            int rebuildFrames = 0;
            panel.changeCallback = () => ++rebuildFrames;
            SolidQuadWidget quad = UIScene.Quad(panel, material, 0, 0f, 0f, Size, Color.red);
            EngineHost.StepFrames(2);
            Assert.AreEqual(1, quad.fills);
            Assert.AreEqual(1, rebuildFrames);
            UIMeshBatch drawCall = UIScene.DrawCallOf(panel, material);
            bool meshA = drawCall.currentMeshIsA;

            quad.color = Color.red;
            quad.transform.localPosition += new Vector3(0.0005f, 0f, 0f);
            EngineHost.StepFrames(1);
            Assert.AreEqual(1, quad.fills, "nothing rebuilt");
            Assert.AreEqual(1, rebuildFrames);
            Assert.AreEqual(meshA, drawCall.currentMeshIsA, "the meshes did not alternate");

            quad.transform.localPosition = new Vector3(0.002f, 0f, 0f);
            EngineHost.StepFrames(2);
            Assert.AreEqual(2, quad.fills, "rebuilt once");
            Assert.AreEqual(2, rebuildFrames);
            Assert.AreEqual(!meshA, drawCall.currentMeshIsA);

            quad.color = Color.green;
            EngineHost.StepFrames(1);
            Assert.AreEqual(3, quad.fills);
        }

        [Test]
        public void PanelAlphaIsClampedAndAnUnchangedAlphaRebuildsNothing()
        {
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            SolidQuadWidget quad = UIScene.Quad(panel, material, 0, 0f, 0f, Size, Color.red);
            EngineHost.StepFrames(1);
            panel.alpha = 1.5f;
            Assert.AreEqual(1f, panel.alpha);
            EngineHost.StepFrames(1);
            Assert.AreEqual(1, quad.fills);
            panel.alpha = 0.5f;
            EngineHost.StepFrames(1);
            Assert.AreEqual(2, quad.fills);
            Assert.AreEqual(0.5f, quad.effectiveAlpha);
            Color32 vertexColor = UIScene.DrawCallOf(panel, material).currentMesh.colors32[0];
            Assert.AreEqual((byte)127, vertexColor.a, "colours are truncated to bytes");
        }

        [Test]
        public void APanelMadeForAWidgetTakesTheHighestDepthAsQueueOffset()
        {
            Material material = UIScene.NewMaterial("A");
            GameObject root = new GameObject("root");
            GameObject holder = UIUtility.CreateChild(root);
            UIScene.Quad(holder.transform, material, -300, 0f, 0f, Size, Color.red);
            UIScene.Quad(holder.transform, material, -200, 20f, 0f, Size, Color.red);
            EngineHost.StepFrames(1);
            UIBatchPanel made = root.GetComponent<UIBatchPanel>();
            Assert.IsNotNull(made, "the widgets' topmost ancestor got a panel");
            Assert.IsTrue(made.depthToQueue);
            Assert.AreEqual(UIBatchPanel.LowestQueueOffset, UIScene.DrawCallOf(made, material).queueOffset);
            Assert.AreEqual(material.renderQueue + UIBatchPanel.LowestQueueOffset,
                            UIScene.DrawCallOf(made, material).material.renderQueue);

            UIBatchPanel byHand = UIScene.NewPanel("by hand");
            UIScene.Quad(byHand, material, 5, 0f, 0f, Size, Color.red);
            EngineHost.StepFrames(1);
            Assert.AreEqual(0, UIScene.DrawCallOf(byHand, material).queueOffset);
        }

        [Test]
        public void AWidgetWithoutAMaterialOrAtTheTopNeverJoins()
        {
            UIBatchPanel panel = UIScene.NewPanel("panel");
            SolidQuadWidget bare = UIScene.Quad(panel, null, 0, 0f, 0f, Size, Color.red);
            GameObject top = new GameObject("top");
            SolidQuadWidget alone = top.AddComponent<SolidQuadWidget>();
            alone.quadMaterial = UIScene.NewMaterial("A");
            EngineHost.StepFrames(2);
            Assert.IsNull(bare.panel);
            Assert.IsNull(alone.panel, "a widget at the top of its hierarchy gets no panel");
            Assert.IsNull(top.GetComponent<UIBatchPanel>());
            Assert.AreEqual(0, panel.batches.count);
        }

        [Test]
        public void DisablingTheWidgetLeavesThePanelAndItsDrawCall()
        {
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            SolidQuadWidget a = UIScene.Quad(panel, material, 0, 0f, 0f, Size, Color.red);
            UIScene.Quad(panel, material, 1, 50f, 0f, Size, Color.red);
            EngineHost.StepFrames(1);
            a.enabled = false;
            EngineHost.StepFrames(1);
            Assert.AreEqual(1, panel.widgetList.count);
            Assert.AreEqual("50", UIScene.QuadXs(UIScene.DrawCallOf(panel, material)));
            Assert.IsFalse(UIWidget.enabledWidgets.Includes(a));
            a.enabled = true;
            EngineHost.StepFrames(1);
            Assert.AreEqual("0,50", UIScene.QuadXs(UIScene.DrawCallOf(panel, material)));
        }

        [Test]
        public void DriversCopyTheirValuesIntoTheWidgetAndPanel()
        {
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            SolidQuadWidget quad = UIScene.Quad(panel, material, 0, 0f, 0f, Size, Color.red);
            UIAlphaDriver alphaDriver = quad.gameObject.AddComponent<UIAlphaDriver>();
            quad.gameObject.AddComponent<UIBatchPanel>();
            alphaDriver.alpha = 1.2f;
            EngineHost.StepFrames(1);
            Assert.AreEqual(1.2f, quad.alpha);
            Assert.AreEqual(1f, quad.GetComponent<UIBatchPanel>().alpha);

            SolidQuadWidget tinted = UIScene.Quad(panel, material, 1, 20f, 0f, Size, Color.red);
            UIColorDriver colorDriver = tinted.gameObject.AddComponent<UIColorDriver>();
            colorDriver.color = Color.red;
            EngineHost.StepFrames(2);
            int fills = tinted.fills;
            EngineHost.StepFrames(2);
            Assert.AreEqual(fills, tinted.fills, "an unchanged colour rebuilds nothing");
            colorDriver.color = Color.blue;
            EngineHost.StepFrames(1);
            Assert.IsTrue(Color.blue.Equals(tinted.color));
        }
    }
}
